// A build without OpenCV or ZBar reports the missing library and scans nothing.
#include "camera/camera_environment.h"
#include "camera/camera_scanner.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumeva;

namespace {

TEST(MissingLibraries, ScansReportTheMissingLibrary)
{
    if (camera_library_available() && barcode_decoder_available()) GTEST_SKIP() << "both libraries are present";
    bool asked = false;
    CameraScanner scanner(nullptr, nullptr, [&](const std::vector<int>&) -> std::optional<int> {
        asked = true;
        return 0;
    });
    const ScanOutcome barcode = scanner.scan_barcode();
    EXPECT_TRUE(barcode.failed());
    if (!camera_library_available()) {
        EXPECT_EQ(barcode.message, camera_library_missing_message());
        EXPECT_EQ(scanner.scan_qr().message, camera_library_missing_message());
    } else {
        EXPECT_EQ(barcode.message, barcode_decoder_missing_message());
    }
    EXPECT_FALSE(asked);
}

TEST(MissingLibraries, MessagesHaveThreeLines)
{
    for (const std::string& m : {camera_library_missing_message(), barcode_decoder_missing_message()}) {
        EXPECT_EQ(std::count(m.begin(), m.end(), '\n'), 2) << m;
        EXPECT_NE(m.find("\nBitte installieren mit:\n"), std::string::npos) << m;
    }
}

}  // namespace
