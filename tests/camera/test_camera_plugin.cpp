// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the camera plugin: the real one gives the stack the scans use, and
// anything else makes the scan report the camera library as missing.
#include "camera/camera_environment.h"
#include "camera/camera_plugin.h"
#include "camera/camera_scanner.h"
#include "camera/played_camera.h"

#include <QtGlobal>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace lumeva;

namespace {

// A library that is loaded already but has no camera entry point.
std::string library_without_entry()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&qVersion), &info) || !info.dli_fname) return {};
    return info.dli_fname;
}

TEST(CameraPlugin, ThePluginBesideTheProgramLoadsOnceAndReportsItsDecoder)
{
    const std::string path = camera_plugin_path();
    EXPECT_TRUE(camera_plugin_installed(path)) << path;
    const CameraPluginLoad load = load_camera_plugin(path);
    ASSERT_NE(load.stack, nullptr) << load.error;
    EXPECT_EQ(load.stack, camera_stack());
    EXPECT_EQ(load_camera_plugin(path).stack, load.stack);
    EXPECT_EQ(load.stack->barcode_decoder(), barcode_decoder_available());
}

TEST(CameraPlugin, AnythingElseCountsAsTheCameraLibraryMissing)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "lumeva_camera_plugin_test";
    std::filesystem::create_directories(dir);
    const std::string not_a_library = (dir / "liblumeva_camera_plugin.so").string();
    std::ofstream(not_a_library) << "kein ELF";

    struct Case {
        const char* what;
        std::string path;
        bool file_exists;
    };
    for (const Case& c : {Case{"missing", (dir / "fehlt.so").string(), false},
                          Case{"not a library", not_a_library, true},
                          Case{"no entry point", library_without_entry(), true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(c.path.empty());
        if (!c.file_exists) {
            EXPECT_FALSE(camera_plugin_installed(c.path));
        }
        const CameraPluginLoad load = load_camera_plugin(c.path);
        EXPECT_EQ(load.stack, nullptr);
        EXPECT_FALSE(load.error.empty());

        // A played camera that would deliver: the scan must not get to it.
        PlayedCameraFactory cameras({{0, PlayedCamera::delivering({})}});
        std::optional<int> preferred;
        CameraScanner scanner(nullptr, preferred, &cameras);
        scanner.set_plugin_path(c.path);
        for (const ScanOutcome& outcome : {scanner.scan_qr(), scanner.scan_barcode()}) {
            EXPECT_TRUE(outcome.failed());
            EXPECT_EQ(outcome.message, camera_library_missing_message());
        }
        EXPECT_TRUE(cameras.openings().empty());
        EXPECT_FALSE(preferred.has_value());
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
