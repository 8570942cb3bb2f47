// SPDX-License-Identifier: GPL-3.0-or-later
// The plugin's side of the camera stack: forwards to the camera access, the
// chooser and the capture loop built into the plugin.
#include "camera/camera_access.h"
#include "camera/camera_chooser.h"
#include "camera/camera_stack.h"
#include "camera/scan_loop.h"

namespace lumeva {

namespace {

class PluginCameraStack final : public CameraStack {
public:
    bool barcode_decoder() const override
    {
#ifdef LUMEVA_HAVE_ZBAR
        return true;
#else
        return false;
#endif
    }

    FrameSourceFactory& system_cameras() override { return *lumeva::system_cameras(); }

    std::vector<int> available_cameras(FrameSourceFactory& cameras) override
    {
        return get_available_camera_indices(cameras);
    }

    std::optional<int> choose_camera(const std::vector<int>& camera_indices, std::optional<int>& preferred_camera_index,
                                     FrameSourceFactory& cameras, QWidget* parent) override
    {
        return choose_camera_index_dialog(camera_indices, preferred_camera_index, cameras, parent);
    }

    ScanLoopResult scan(ScanKind kind, int index, FrameSourceFactory& cameras, QWidget* parent,
                        ScanClock& clock) override
    {
        return run_scan_loop(kind, index, cameras, parent, clock);
    }
};

}  // namespace

}  // namespace lumeva

extern "C" __attribute__((visibility("default"))) lumeva::CameraStack* lumeva_camera_stack_v1()
{
    static lumeva::PluginCameraStack stack;
    return &stack;
}
