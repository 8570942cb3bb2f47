// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/camera_plugin.h"

#include "camera/camera_environment.h"
#include "model/install_paths.h"

#include <QCoreApplication>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>
#include <system_error>

namespace lumeva {

namespace {

// The camera libraries the plugin was linked with, as found when it was built,
// separated by ':'.
#ifdef LUMEVA_CAMERA_PLUGIN_LIBRARIES
constexpr std::string_view linked_libraries = LUMEVA_CAMERA_PLUGIN_LIBRARIES;
#else
constexpr std::string_view linked_libraries;
#endif

bool _exists(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

std::string camera_plugin_path()
{
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return CAMERA_PLUGIN_FILE;
    return beside_or_installed(exe.parent_path(), CAMERA_PLUGIN_FILE, INSTALLED_LIB_DIR).string();
}

bool camera_plugin_installed(const std::string& plugin_path)
{
    if (!camera_library_available() || !_exists(plugin_path)) return false;
    std::string_view rest = linked_libraries;
    while (!rest.empty()) {
        const size_t end = rest.find(':');
        const std::string library(rest.substr(0, end));
        if (!library.empty() && !_exists(library)) return false;
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
    }
    return true;
}

CameraPluginLoad load_camera_plugin(const std::string& plugin_path)
{
    CameraPluginLoad load;
    prepare_camera_environment();
    dlerror();
    // RTLD_LOCAL: only the entry point is looked up, nothing of the plugin
    // becomes visible to libraries loaded later.
    void* handle = ::dlopen(plugin_path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = dlerror();
        load.error = why ? why : "dlopen";
        return load;
    }
    void* entry = ::dlsym(handle, LUMEVA_CAMERA_STACK_ENTRY);
    if (!entry) {
        load.error = QCoreApplication::translate("CameraScan", "%1 fehlt in %2")
                         .arg(QString::fromUtf8(LUMEVA_CAMERA_STACK_ENTRY), QString::fromStdString(plugin_path))
                         .toStdString();
        ::dlclose(handle);
        return load;
    }
    load.stack = reinterpret_cast<CameraStackEntry>(entry)();
    if (!load.stack)
        load.error = QCoreApplication::translate("CameraScan", "%1 gab keinen Kamerazugriff")
                         .arg(QString::fromUtf8(LUMEVA_CAMERA_STACK_ENTRY))
                         .toStdString();
    // The plugin is never unloaded: its Qt classes and OpenCV's threads must
    // outlive every scan.
    return load;
}

CameraStack* camera_stack()
{
    static CameraStack* const stack = camera_library_available() ? load_camera_plugin(camera_plugin_path()).stack : nullptr;
    return stack;
}

}  // namespace lumeva
