// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_environment.h"

#include <QCoreApplication>

#include <cstdlib>

namespace lumeva {

// Answers what this build contains, prepares the process environment for OpenCV and supplies the
// messages for a missing library. The two availability checks are fixed at compile time by
// separate macros, so either can be true without the other.
bool camera_library_available()
{
#ifdef LUMEVA_HAVE_CAMERA
    return true;
#else
    return false;
#endif
}

bool barcode_decoder_available()
{
#ifdef LUMEVA_HAVE_ZBAR
    return true;
#else
    return false;
#endif
}

// setenv() copies its strings, so the temporary from std::to_string may end with the statement.
// The change applies to the whole process.
void prepare_camera_environment()
{
    // overwrite = 0 leaves an existing value, an empty one included.
    ::setenv("OPENCV_VIDEOIO_PRIORITY_OBSENSOR", "0", 0);
    ::setenv("OPENCV_VIDEOIO_V4L_SELECT_TIMEOUT", std::to_string(V4L_SELECT_TIMEOUT_S).c_str(), 0);
}

// Looked up on each call, so it follows the translator installed at that time; the result is
// UTF-8.
std::string camera_library_missing_message()
{
    return QCoreApplication::translate("CameraScan",
                                       "OpenCV ist nicht installiert.\n"
                                       "Bitte installieren mit:\n"
                                       "sudo apt-get install libopencv-videoio-dev libopencv-objdetect-dev (danach "
                                       "Lumeva neu bauen)")
        .toStdString();
}

std::string barcode_decoder_missing_message()
{
    return QCoreApplication::translate("CameraScan",
                                       "Der Barcode-Decoder ZBar ist nicht installiert.\n"
                                       "Bitte installieren mit:\n"
                                       "sudo apt-get install libzbar-dev (danach Lumeva neu bauen)")
        .toStdString();
}

}  // namespace lumeva
