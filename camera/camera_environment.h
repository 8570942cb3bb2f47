#pragma once

#include <string>

namespace lumeva {

// Whether this build has the camera library (OpenCV) and the barcode decoder (ZBar).
bool camera_library_available();
bool barcode_decoder_available();

// Takes OpenCV's OBSENSOR capture back end out of use by setting
// OPENCV_VIDEOIO_PRIORITY_OBSENSOR to "0", unless the variable exists already
// (even empty). OpenCV reads it once, when it registers its back ends, so the
// program's entry point calls this before anything touches OpenCV.
void prepare_camera_environment();

// Keeps OpenCV's own log output down to errors. Does nothing without OpenCV;
// failures are ignored.
void set_cv_quiet_logging();

// The three-line messages shown when a scan needs a library this build lacks.
std::string camera_library_missing_message();
std::string barcode_decoder_missing_message();

}  // namespace lumeva
