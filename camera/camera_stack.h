// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"
#include "camera/scan_clock.h"
#include "camera/scan_result.h"

#include <optional>
#include <vector>

class QWidget;

namespace lumeva {

// The part of the scans that needs the camera library: the real cameras, the
// camera probe, the chooser dialog and the capture loop with its decoders. It
// lives in a plugin library that is loaded on the first scan, so the editor
// starts without the camera library and the many libraries it brings.
class CameraStack {
public:
    virtual ~CameraStack() = default;

    // Whether this stack reads barcodes (it was built with the barcode decoder).
    virtual bool barcode_decoder() const = 0;
    // The machine's cameras.
    virtual FrameSourceFactory& system_cameras() = 0;
    // The indices of the cameras that open, ascending.
    virtual std::vector<int> available_cameras(FrameSourceFactory& cameras) = 0;
    // The chooser dialog over `parent` for two cameras or more.
    virtual std::optional<int> choose_camera(const std::vector<int>& camera_indices,
                                             std::optional<int>& preferred_camera_index,
                                             FrameSourceFactory& cameras, QWidget* parent) = 0;
    // The capture loop with the scan window.
    virtual ScanLoopResult scan(ScanKind kind, int index, FrameSourceFactory& cameras, QWidget* parent,
                                ScanClock& clock) = 0;
};

// The plugin's only exported symbol: returns the stack, which lives as long as
// the process. The version in the name keeps a plugin of an older interface
// from being used.
#define LUMEVA_CAMERA_STACK_ENTRY "lumeva_camera_stack_v1"
using CameraStackEntry = CameraStack* (*)();

}  // namespace lumeva
