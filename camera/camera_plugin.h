// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/camera_stack.h"

#include <string>

namespace lumeva {

// The file name of the camera plugin; it is built and installed beside the
// executable.
inline constexpr const char* CAMERA_PLUGIN_FILE = "liblumeva_camera_plugin.so";

// The plugin beside the running executable.
std::string camera_plugin_path();

// A cheap check, made at start-up without loading anything: the plugin file
// exists and so do the camera libraries it was linked with. False in a build
// without the plugin.
bool camera_plugin_installed(const std::string& plugin_path = camera_plugin_path());

// Loads a camera plugin and asks its entry point for the stack. On failure
// `stack` is null and `error` says why (the loader's text). A loaded plugin stays
// loaded for the rest of the process; loading the same file again gives the same
// stack. Sets the camera library's environment first (prepare_camera_environment).
struct CameraPluginLoad {
    CameraStack* stack = nullptr;
    std::string error;
};
CameraPluginLoad load_camera_plugin(const std::string& plugin_path);

// The stack of the plugin beside the executable, loaded on the first call; null
// when it cannot be loaded (the outcome of the first call stays).
CameraStack* camera_stack();

}  // namespace lumeva
