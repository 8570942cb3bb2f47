// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_access.h"

#include "camera/opencv_camera.h"

#include <opencv2/core/mat.hpp>
#include <opencv2/core/utils/logger.hpp>

namespace lumeva {

// Probes cameras through a FrameSourceFactory. Opening walks the factory's back ends until one
// delivers a frame, and the index search repeats this for 0..max_index and releases what it
// opened. Exceptions from opening, reading or releasing a capture are swallowed on the spot, so
// one faulty device does not end the probe.
void set_cv_quiet_logging()
{
    try {
        cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_ERROR);
    } catch (...) {
    }
}

std::unique_ptr<FrameSource> open_camera_with_fallback(int index, FrameSourceFactory& cameras)
{
    for (const int backend : cameras.backends()) {
        std::unique_ptr<FrameSource> source;
        try {
            source = cameras.open(index, backend);
            if (source && source->is_opened()) {
                cv::Mat first;
                if (source->read(first)) return source;
            }
        } catch (...) {
        }
        // source is declared outside the try block, so a capture that opened but gave no frame, or
        // threw, is still released before the next back end tries the same index.
        if (source) {
            try {
                source->release();
            } catch (...) {
            }
        }
    }
    return nullptr;
}

std::vector<int> get_available_camera_indices(FrameSourceFactory& cameras, int max_index)
{
    std::vector<int> found;
    set_cv_quiet_logging();
    for (int index = 0; index <= max_index; ++index) {
        try {
            if (auto source = open_camera_with_fallback(index, cameras)) {
                // Recorded before release(), so a throw from release() still leaves the index in
                // the result.
                found.push_back(index);
                source->release();
            }
        } catch (...) {
        }
    }
    return found;
}

FrameSourceFactory* system_cameras()
{
    static OpenCvCameraFactory factory;
    return &factory;
}

}  // namespace lumeva
