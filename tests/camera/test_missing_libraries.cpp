// SPDX-License-Identifier: GPL-3.0-or-later
// A build without OpenCV or ZBar reports the missing library and scans nothing.
#include "camera/camera_environment.h"
#include "camera/camera_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumeva;

namespace {

// Whichever library is missing, in this build or switched off as the window's
// facilities can do, the scan says so before it touches a camera.
TEST(MissingLibraries, ScansReportTheMissingLibrary)
{
    struct Case {
        bool camera, decoder;
    };
    for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
        const bool camera = c.camera && camera_library_available();
        const bool decoder = c.decoder && barcode_decoder_available();
        if (camera && decoder) continue;
        std::optional<int> preferred;
        bool asked = false;
        CameraScanner scanner(nullptr, preferred, nullptr, [&](const std::vector<int>&) -> std::optional<int> {
            asked = true;
            return 0;
        });
        scanner.set_libraries(c.camera, c.decoder);
        const ScanOutcome barcode = scanner.scan_barcode();
        EXPECT_TRUE(barcode.failed());
        EXPECT_EQ(barcode.message, camera ? barcode_decoder_missing_message() : camera_library_missing_message());
        if (!camera) {
            EXPECT_EQ(scanner.scan_qr().message, camera_library_missing_message());
        }
        EXPECT_FALSE(asked);
    }
}

TEST(MissingLibraries, MessagesHaveThreeLines)
{
    for (const std::string& m : {camera_library_missing_message(), barcode_decoder_missing_message()}) {
        EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 2) << m;
        EXPECT_NE(m.find("\nBitte installieren mit:\n"), std::string::npos) << m;
    }
}

}  // namespace
