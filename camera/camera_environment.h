// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace lumeva {

// Whether this build has the camera plugin (built with OpenCV) and the barcode
// decoder (ZBar) in it. Whether the plugin is installed and loads is a question
// of the machine: see camera_plugin.h.
bool camera_library_available();
bool barcode_decoder_available();

// The whole seconds OpenCV's V4L2 back end may wait for one frame (its default
// is 10). Short, so a stalled camera holds the scan window only briefly; not 1,
// since a webcam often needs more than a second after switching on for its
// first frame, and a first read that times out makes the camera count as absent.
inline constexpr int V4L_SELECT_TIMEOUT_S = 2;

// Takes OpenCV's OBSENSOR capture back end out of use by setting
// OPENCV_VIDEOIO_PRIORITY_OBSENSOR to "0", and sets
// OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT to V4L_SELECT_TIMEOUT_S. Each variable that
// exists already (even empty) is left alone. OpenCV reads them once, when it
// registers its back ends and on the first read, so the program's entry point
// calls this before anything touches OpenCV, and the camera plugin is loaded
// only after it.
void prepare_camera_environment();

// The three-line messages shown when a scan needs a library this build lacks.
std::string camera_library_missing_message();
std::string barcode_decoder_missing_message();

}  // namespace lumeva
