// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"

#include <memory>
#include <vector>

namespace lumeva {

// The highest camera index ever tried.
inline constexpr int MAX_CAMERA_INDEX = 5;

// Opens camera `index`, trying the factory's back ends in order; a device counts
// as open only once it has delivered a first frame (read and discarded here).
// Every capture that fails on the way is released.
std::unique_ptr<FrameSource> open_camera_with_fallback(int index, FrameSourceFactory& cameras);

// The indices 0..max_index whose camera opens, ascending. Each camera is opened,
// read once and released again; an error at one index only makes it absent.
std::vector<int> get_available_camera_indices(FrameSourceFactory& cameras, int max_index = MAX_CAMERA_INDEX);

// The real cameras (OpenCV's capture).
FrameSourceFactory* system_cameras();

// Keeps OpenCV's own log output down to errors; failures are ignored.
void set_cv_quiet_logging();

}  // namespace lumeva
