// SPDX-License-Identifier: GPL-3.0-or-later
// The core libraries' messages and the camera texts with the English catalogues
// loaded as a program loads them (the process asks for English, see english_main).
#include "camera/camera_environment.h"
#include "check/code_check.h"
#include "model/errors.h"
#include "model/language.h"
#include "model/layout_file.h"
#include "model/object_store.h"

#ifdef LUMEVA_HAVE_CAMERA
#include "camera/camera_chooser.h"
#include "camera/played_camera.h"
#include "camera/scan_loop.h"
#include "camera_frames.h"
#include "dialog_driver.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

using namespace lumeva;

namespace {

// Compares complete English texts with what the libraries and the camera dialog produce, so a
// missing translation or an unfilled placeholder shows. The catalogues are loaded once for the
// suite, and every test first requires that English was the result. Each test then works in a
// temporary folder of its own, where file errors are provoked for real and their messages caught
// by a helper. The camera part is compiled only with LUMEVA_HAVE_CAMERA and runs on played
// cameras.
class English : public ::testing::Test {
protected:
    static void SetUpTestSuite() { language = load_translations(); }

    void SetUp() override
    {
        // A fatal failure here skips the test body, so catalogues that did not load are reported
        // as such and not as a series of wrong texts.
        ASSERT_EQ(language, Language::English) << "the catalogues beside the test program did not load";
        // The test's name in the path keeps tests apart that run at the same time in separate
        // processes.
        dir = std::filesystem::temp_directory_path() /
              ("lumeva-english-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = dir / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Starts as German so that SetUp fails unless loading really returned English. Static, because
    // the suite's setup has no test object.
    static inline Language language = Language::German;
    std::filesystem::path dir;
};

// Turns a thrown LumevaError into its text. Other exceptions pass through and fail the test.
std::string message_of(const std::function<void()>& act)
{
    try {
        act();
    } catch (const LumevaError& e) {
        return e.what();
    }
    // Matches no expected message, so an action that wrongly succeeds fails the comparison.
    return "(no error)";
}

TEST_F(English, CoreMessagesAreWholeEnglishSentences)
{
    const auto broken = write("broken.lumeva", "{\n  \"format\": \"lumeva-layout\",\n  \"objects\": [}\n}\n");
    // Valid JSON, so reading gets past the parser and stops at the format name.
    const auto foreign = write("foreign.lumeva", "{\"format\": \"other\", \"objects\": []}");
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string english;
    };
    // In the saving case the folder itself is missing, and the message has to name that folder,
    // not the file.
    const Case cases[] = {
        {"broken JSON: the position is filled in", [&] { read_layout_file(broken); },
         "Not valid JSON (error in line 3, column 15)"},
        {"another format", [&] { read_layout_file(foreign); }, "Invalid format"},
        {"missing file: the system error inside the sentence", [&] { read_layout_file(dir / "fehlt.lumeva"); },
         "The file could not be opened: file or folder not found"},
        {"saving into a missing folder", [&] { save_layout_file(dir / "fehlt" / "neu.lumeva", ObjectStore()); },
         "No file can be created in the folder “" + (dir / "fehlt").string() + "”: file or folder not found"},
    };
    for (const Case& c : cases) EXPECT_EQ(message_of(c.act), c.english) << c.what;
}

TEST_F(English, TheCodeMessageIsEnglishWhileTheReportWordStaysFixed)
{
    // Filled by hand, without rendering or checking a code: the type gives the noun, the content
    // the quoted part and the status the reason in brackets.
    CodeVerdict verdict;
    verdict.type = ObjectKind::barcode;
    verdict.content = "1234567890128";
    verdict.status = CodeStatus::TOO_NARROW;
    EXPECT_EQ(unreadable_message(verdict), "The barcode “1234567890128” cannot be read like this (too narrow).");
    // The word of the machine-read report is the same in every language.
    EXPECT_EQ(code_status_text(CodeStatus::TOO_NARROW), "too_narrow");
}

TEST_F(English, MissingCameraLibraryMessage)
{
    // Compared as a whole, so a translation that loses a line break fails too.
    EXPECT_EQ(camera_library_missing_message(),
              "OpenCV is not installed.\nPlease install it with:\n"
              "sudo apt-get install libopencv-videoio-dev libopencv-objdetect-dev (then rebuild Lumeva)");
}

#ifdef LUMEVA_HAVE_CAMERA
TEST_F(English, CameraChooserAndScanFailure)
{
    PlayedCameraFactory cameras;
    for (const int index : {0, 3}) cameras.set_camera(index, PlayedCamera::delivering({test::blank_frame()}));
    QString title, ok, cancel, status;
    QStringList rows;
    // Queued before the chooser is called, since that call blocks. The texts are copied while the
    // dialog is open, and Cancel at the end lets the call return.
    test::when_modal<CameraChooserDialog>([&](CameraChooserDialog* d) {
        title = d->windowTitle();
        for (int i = 0; i < d->list()->count(); ++i) rows << d->list()->item(i)->text();
        status = d->status_label()->text();
        ok = d->ok_button()->text();
        cancel = d->cancel_button()->text();
        d->cancel_button()->click();
    });
    std::optional<int> preferred;
    // Camera 3 comes first in the list, so it is the first row and the one whose status is shown.
    EXPECT_EQ(choose_camera_index_dialog({3, 0}, preferred, cameras, nullptr), std::nullopt);
    EXPECT_EQ(title, "Choose camera");
    EXPECT_EQ(rows, (QStringList{"Camera 3", "Camera 0"}));
    EXPECT_EQ(status, "Camera 3 ready");
    EXPECT_EQ(ok, "OK");
    EXPECT_EQ(cancel, "Cancel");

    cameras.set_camera(1, PlayedCamera::not_opening());
    // Calls the loop directly with camera 1; the scanner's search for cameras would pass over one
    // that does not open, and this failure would not be reached.
    EXPECT_EQ(run_scan_loop(ScanKind::Qr, 1, cameras).failure, "QR scan failed: The camera could not be opened.");
}
#endif

}  // namespace
