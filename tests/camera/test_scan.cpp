// SPDX-License-Identifier: GPL-3.0-or-later
// Whole scans: simulated cameras play frames of our own rendered codes through
// the real decoders, the real capture loop and the scan window. The scans run on
// a played clock, so every wait of the loop is exact and takes no real time.
#include "camera_frames.h"

#include "camera/camera_environment.h"
#include "camera/camera_scanner.h"
#include "camera/code_decoders.h"
#include "camera/played_camera.h"
#include "camera/played_clock.h"
#include "camera/scan_loop.h"
#include "camera/scan_window.h"
#include "model/barcode_content.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <ostream>

using namespace lumeva;
using namespace lumeva::test;
using std::chrono::milliseconds;

namespace {

ScanWindow* scan_window()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<ScanWindow*>(w)) return window;
    }
    return nullptr;
}

void press(char key)
{
    ScanWindow* window = scan_window();
    ASSERT_NE(window, nullptr);
    const int code = key == 27 ? Qt::Key_Escape : Qt::Key_A + (QChar(key).toUpper().unicode() - 'A');
    QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, code, Qt::NoModifier, QString(QChar(key))));
}

// Frames: three empty desks (the first is taken by opening the camera), then the
// code frame 20 times; after that the camera delivers nothing more, so a code
// that is never read ends the scan as failed instead of hanging the test.
constexpr int CODE_READ = 4;  // the number of the read that first brings the code
PlayedCamera camera_showing(const cv::Mat& code)
{
    std::vector<cv::Mat> frames(CODE_READ - 1, blank_frame());
    frames.insert(frames.end(), 20, code);
    return PlayedCamera::delivering(frames, false);
}

// The record after the App's steps: content, switched type, then the filter.
struct ScannedBarcode {
    std::string content;
    BarcodeType barcode_type;
};
ScannedBarcode apply_to_barcode(const ScanOutcome& outcome, BarcodeType type)
{
    const BarcodeScanApplication apply = barcode_scan_application(outcome.text, outcome.barcode_type, type);
    ScannedBarcode obj{apply.content, apply.barcode_type.value_or(type)};
    obj.content = filter_barcode_content(obj.barcode_type, obj.content);  // the panel's filter, idempotent
    return obj;
}

class Scan : public ::testing::Test {
protected:
    CameraScanner scanner_for_chooser()
    {
        CameraScanner scanner(nullptr, preferred, &cameras, [this](const std::vector<int>& indices) {
            chooser_calls.push_back(indices);
            return chooser_answer;
        });
        scanner.set_clock(clock);
        return scanner;
    }
    void TearDown() override
    {
        EXPECT_EQ(cameras.open_sources(), 0) << "a capture was left open";
        QCoreApplication::processEvents();
        EXPECT_EQ(scan_window(), nullptr) << "the scan window outlived the scan";
    }

    PlayedClock clock;
    PlayedCameraFactory cameras;
    std::optional<int> preferred;  // the window's field
    std::vector<std::vector<int>> chooser_calls;
    std::optional<int> chooser_answer;
};

TEST_F(Scan, QrCodeIsReadOutlinedAndHeldFor250ms)
{
    const std::string text = "https://lumeva.example/tag?id=42 – Größe";
    CameraScanner scanner = scanner_for_chooser();

    QImage held;
    QString title;
    QSize size;
    bool visible = false;
    PlayedClock::Duration read_at{};
    // Look at the window while the read frame is held.
    cameras.set_camera(0, [&] {
        PlayedCamera c = camera_showing(camera_picture(qr_object(text), 2.0, {150, 60}));
        c.on_read = [&](int n) {
            if (n != CODE_READ) return;
            read_at = clock.now();
            clock.call_at(read_at + milliseconds(120), [&] {
                if (ScanWindow* w = scan_window()) {
                    held = w->shown_frame();
                    title = w->windowTitle();
                    size = w->size();
                    visible = w->isVisible();
                }
            });
        };
        return c;
    }());

    const ScanOutcome outcome = scanner.scan_qr();
    // The pass's key polling, then the hold; nothing more.
    EXPECT_EQ(clock.now() - read_at, milliseconds(SCAN_KEY_POLL_MS + SCAN_HOLD_MS));
    ASSERT_TRUE(outcome.read()) << outcome.message;
    EXPECT_EQ(outcome.text, text);
    EXPECT_TRUE(chooser_calls.empty());  // a single camera is taken without asking
    EXPECT_EQ(scanner.preferred_camera_index(), 0);

    EXPECT_TRUE(visible);
    EXPECT_EQ(title, QStringLiteral("QR scannen"));
    EXPECT_EQ(size, QSize(640, 480));
    ASSERT_FALSE(held.isNull());
    // The overlay: green (0, 180, 0) lines around the code and the label at the top left.
    int green_in_label = 0, green_elsewhere = 0;
    for (int y = 0; y < held.height(); ++y) {
        for (int x = 0; x < held.width(); ++x) {
            if (held.pixel(x, y) != qRgb(0, 180, 0)) continue;
            if (x >= 12 && x < 160 && y >= 12 && y <= 32) ++green_in_label;
            else ++green_elsewhere;
        }
    }
    EXPECT_GT(green_in_label, 50);
    EXPECT_GT(green_elsewhere, 600);  // four sides of about 200 px, 2 px wide
}

struct BarcodeScanCase {
    const char* name;
    BarcodeType symbol_type;  // what is held in front of the camera
    std::string symbol_content;
    BarcodeType object_type;  // the record's type before the scan
    std::string content;      // the record after the scan
    BarcodeType barcode_type;
};

void PrintTo(const BarcodeScanCase& c, std::ostream* os) { *os << c.name; }

class BarcodeScan : public Scan, public ::testing::WithParamInterface<BarcodeScanCase> {};

TEST_P(BarcodeScan, TheRecordGetsTheContentAndTheTypeOfTheSymbol)
{
    const BarcodeScanCase& c = GetParam();
    cameras.set_camera(0, camera_showing(camera_picture(barcode_object(c.symbol_type, c.symbol_content))));
    CameraScanner scanner = scanner_for_chooser();
    const ScanOutcome outcome = scanner.scan_barcode();
    ASSERT_TRUE(outcome.read()) << outcome.message;
    const ScannedBarcode obj = apply_to_barcode(outcome, c.object_type);
    EXPECT_EQ(obj.content, c.content);
    EXPECT_EQ(obj.barcode_type, c.barcode_type);
}

INSTANTIATE_TEST_SUITE_P(
    Types, BarcodeScan,
    ::testing::Values(
        // 13 digits read, the 12 without the check digit kept.
        BarcodeScanCase{"ean13", BarcodeType::ean13, "400638133393", BarcodeType::code128, "400638133393", BarcodeType::ean13},
        BarcodeScanCase{"ean8", BarcodeType::ean8, "9638507", BarcodeType::code39, "9638507", BarcodeType::ean8},
        BarcodeScanCase{"itf", BarcodeType::itf, "00123456", BarcodeType::code128, "00123456", BarcodeType::itf},
        BarcodeScanCase{"code39_into_code128", BarcodeType::code39, "LUMEVA-39 $", BarcodeType::code128, "LUMEVA-39 $", BarcodeType::code39},
        BarcodeScanCase{"code128", BarcodeType::code128, "Tag #7", BarcodeType::ean13, "Tag #7", BarcodeType::code128}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Scan, ASymbologyOutsideTheMapKeepsTheTypeAndPassesItsFilter)
{
    // A QR code in front of the barcode scan: ZBar reads it as "QRCODE".
    cameras.set_camera(0, camera_showing(camera_picture(qr_object("lumeva ok*ü"), 2.0)));
    CameraScanner scanner = scanner_for_chooser();
    const ScanOutcome outcome = scanner.scan_barcode();
    ASSERT_TRUE(outcome.read()) << outcome.message;
    EXPECT_EQ(outcome.text, "lumeva ok*ü");  // UTF-8 kept as it is
    EXPECT_EQ(outcome.barcode_type, std::nullopt);
    const ScannedBarcode obj = apply_to_barcode(outcome, BarcodeType::code39);
    EXPECT_EQ(obj.content, "LUMEVA OK");
    EXPECT_EQ(obj.barcode_type, BarcodeType::code39);
}

TEST_F(Scan, OfTwoReadableSymbolsOnlyTheFirstIsOutlinedAndRead)
{
    int split_y = 0;
    const cv::Mat frame =
        camera_picture_pair(barcode_object(BarcodeType::code128, "oben"), barcode_object(BarcodeType::ean8, "1234567"), split_y);
    ASSERT_EQ(decode_barcode_symbols(frame).size(), 2u);  // ZBar sees both
    PlayedCamera camera = camera_showing(frame);
    QImage held;
    camera.on_read = [&](int n) {
        if (n == CODE_READ) clock.call_at(clock.now() + milliseconds(100), [&] {
            if (ScanWindow* w = scan_window()) held = w->shown_frame();
        });
    };
    cameras.set_camera(0, camera);
    const ScanOutcome outcome = scanner_for_chooser().scan_barcode();
    ASSERT_TRUE(outcome.read());
    ASSERT_FALSE(held.isNull());
    const bool top_read = outcome.text == "oben";
    EXPECT_TRUE(top_read || outcome.text == "12345670") << outcome.text;
    EXPECT_EQ(outcome.barcode_type, top_read ? BarcodeType::code128 : BarcodeType::ean8);
    int green_top = 0, green_bottom = 0;
    for (int y = 40; y < held.height(); ++y) {  // below the label
        for (int x = 0; x < held.width(); ++x) {
            if (held.pixel(x, y) == qRgb(0, 180, 0)) ++(y < split_y ? green_top : green_bottom);
        }
    }
    EXPECT_GT(top_read ? green_top : green_bottom, 100);
    EXPECT_EQ(top_read ? green_bottom : green_top, 0);
}

TEST_F(Scan, NoCameraFound)
{
    cameras.set_camera(1, PlayedCamera::without_frames());  // opens, but gives no first frame
    CameraScanner scanner = scanner_for_chooser();
    for (const ScanOutcome& outcome : {scanner.scan_qr(), scanner.scan_barcode()}) {
        EXPECT_TRUE(outcome.failed());
        EXPECT_EQ(outcome.message, "Keine Kamera gefunden.");
    }
    EXPECT_TRUE(chooser_calls.empty());
}

TEST_F(Scan, EndKeysEndTheScanWithoutResult)
{
    for (const char key : {char(27), 'q', 'Q'}) {
        SCOPED_TRACE(int(key));
        PlayedCamera camera = PlayedCamera::delivering({blank_frame()});
        camera.on_read = [&](int n) {
            if (n == 4) press(key);
        };
        cameras.set_camera(0, camera);
        const ScanOutcome outcome = scanner_for_chooser().scan_qr();
        EXPECT_EQ(outcome.status, ScanOutcome::Status::Cancelled);
        EXPECT_TRUE(outcome.text.empty());
    }
}

TEST_F(Scan, OtherKeysDoNotEndTheScan)
{
    PlayedCamera camera = camera_showing(camera_picture(barcode_object(BarcodeType::ean8, "1234567")));
    camera.on_read = [&](int n) {
        if (n == 2) press('x');
    };
    cameras.set_camera(0, camera);
    EXPECT_TRUE(scanner_for_chooser().scan_barcode().read());
}

TEST_F(Scan, EscInTheSamePassAsAReadStillApplies)
{
    PlayedCamera camera = camera_showing(camera_picture(qr_object("Esc zu spät")));
    camera.on_read = [&](int n) {
        if (n == CODE_READ) press(27);  // the read that brings the code
    };
    cameras.set_camera(0, camera);
    const ScanOutcome outcome = scanner_for_chooser().scan_qr();
    ASSERT_TRUE(outcome.read());
    EXPECT_EQ(outcome.text, "Esc zu spät");
}

TEST_F(Scan, ClosingTheWindowInTheSamePassAsAReadAppliesAtOnce)
{
    PlayedCamera camera = camera_showing(camera_picture(barcode_object(BarcodeType::code128, "jetzt")));
    PlayedClock::Duration closed_at{};
    camera.on_read = [&](int n) {
        if (n != CODE_READ) return;
        scan_window()->close();
        closed_at = clock.now();
    };
    cameras.set_camera(0, camera);
    const ScanOutcome outcome = scanner_for_chooser().scan_barcode();
    EXPECT_EQ(clock.now() - closed_at, milliseconds(SCAN_KEY_POLL_MS));  // no hold
    ASSERT_TRUE(outcome.read());
    EXPECT_EQ(outcome.text, "jetzt");
}

TEST_F(Scan, ACameraThatStopsDeliveringEndsTheScanAsFailed)
{
    // Three frames (the first opens the camera), then every read fails.
    int reads = 0;
    PlayedCamera camera = PlayedCamera::delivering({blank_frame(), blank_frame(), blank_frame()}, false);
    camera.on_read = [&](int n) { reads = n; };
    cameras.set_camera(0, camera);
    const ScanOutcome outcome = scanner_for_chooser().scan_qr();
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.message, "QR-Scan fehlgeschlagen: Die Kamera liefert keine Bilder.");
    EXPECT_EQ(reads, 3 + MAX_FAILED_READS);
}

TEST_F(Scan, AStalledCameraEndsTheScanAsFailedAfterTheStallLimit)
{
    // Three frames, then every read blocks for the V4L2 wait and brings nothing.
    const milliseconds blocked(V4L_SELECT_TIMEOUT_S * 1000);
    int reads = 0;
    PlayedClock::Duration last_frame_at{};
    PlayedCamera camera = PlayedCamera::delivering({blank_frame(), blank_frame(), blank_frame()}, false);
    camera.on_read = [&](int n) {
        reads = n;
        if (n <= 3) last_frame_at = clock.now();
        else clock.advance(blocked);
    };
    cameras.set_camera(0, camera);
    const ScanOutcome outcome = scanner_for_chooser().scan_barcode();
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.message, "Barcode-Scan fehlgeschlagen: Die Kamera liefert keine Bilder.");
    // Ended by the first failed read that returns past the limit.
    const PlayedClock::Duration waited = clock.now() - last_frame_at;
    EXPECT_GE(waited, milliseconds(SCAN_STALL_MS));
    EXPECT_LT(waited, milliseconds(SCAN_STALL_MS) + blocked);
    EXPECT_LT(reads, 3 + MAX_FAILED_READS);
}

TEST_F(Scan, WhileFramesDoNotArriveTheWindowCanStillBeClosedOrEnded)
{
    struct Case {
        const char* name;
        bool close;         // close the window, else press Esc
        milliseconds read;  // how long each failed read blocks
        int act_at;         // the read during which the user acts
    };
    const milliseconds blocked(V4L_SELECT_TIMEOUT_S * 1000);
    for (const Case& c : {Case{"close", true, milliseconds(0), 20}, Case{"Esc", false, milliseconds(0), 20},
                          Case{"close while blocked", true, blocked, 3}, Case{"Esc while blocked", false, blocked, 3}}) {
        SCOPED_TRACE(c.name);
        int reads = 0;
        PlayedClock::Duration acted_at{};
        PlayedCamera camera = PlayedCamera::delivering({blank_frame(), blank_frame()}, false);
        camera.on_read = [&](int n) {
            reads = n;
            if (n == c.act_at) {
                ASSERT_NE(scan_window(), nullptr);
                ASSERT_TRUE(scan_window()->isVisible());  // still showing the last frame
                if (c.close) scan_window()->close();
                else press(27);
                acted_at = clock.now();
            }
            if (n > 2) clock.advance(c.read);
        };
        cameras.set_camera(0, camera);
        const ScanOutcome outcome = scanner_for_chooser().scan_barcode();
        EXPECT_EQ(outcome.status, ScanOutcome::Status::Cancelled) << outcome.message;
        EXPECT_EQ(reads, c.act_at);
        // Seen in the polling right after the read that was under way.
        EXPECT_LE(clock.now() - acted_at, c.read + milliseconds(SCAN_KEY_POLL_MS));
    }
}

TEST_F(Scan, ACameraThatIsGoneWhenTheScanOpensIt)
{
    cameras.set_camera(0, camera_showing(blank_frame()));
    cameras.set_camera(2, camera_showing(blank_frame()));
    CameraScanner scanner(nullptr, preferred, &cameras, [&](const std::vector<int>&) -> std::optional<int> {
        cameras.set_camera(2, PlayedCamera::not_opening());  // unplugged while the user chose it
        return 2;
    });
    scanner.set_clock(clock);
    const ScanOutcome outcome = scanner.scan_barcode();
    EXPECT_TRUE(outcome.failed());
    EXPECT_EQ(outcome.message, "Barcode-Scan fehlgeschlagen: Kamera konnte nicht geöffnet werden.");
    EXPECT_EQ(scanner.preferred_camera_index(), 2);
}

TEST_F(Scan, ThePreferredCameraIsUsedUntilItIsGone)
{
    const cv::Mat code = camera_picture(qr_object("bevorzugt"));
    cameras.set_camera(0, camera_showing(code));
    cameras.set_camera(1, camera_showing(code));
    cameras.set_camera(3, camera_showing(code));
    CameraScanner scanner = scanner_for_chooser();

    chooser_answer = std::nullopt;  // cancelled: nothing, no message
    const ScanOutcome cancelled = scanner.scan_qr();
    EXPECT_EQ(cancelled.status, ScanOutcome::Status::Cancelled);
    EXPECT_TRUE(cancelled.message.empty());
    EXPECT_EQ(scanner.preferred_camera_index(), std::nullopt);

    chooser_answer = 3;
    EXPECT_TRUE(scanner.scan_qr().read());
    EXPECT_EQ(scanner.preferred_camera_index(), 3);
    EXPECT_TRUE(scanner.scan_qr().read());
    ASSERT_EQ(chooser_calls.size(), 2u);  // the second scan asked nothing
    EXPECT_EQ(chooser_calls[0], (std::vector<int>{0, 1, 3}));

    cameras.set_camera(3, PlayedCamera::not_opening());  // unplugged
    chooser_answer = 1;
    EXPECT_TRUE(scanner.scan_qr().read());
    EXPECT_EQ(chooser_calls.size(), 3u);
    EXPECT_EQ(scanner.preferred_camera_index(), 1);

    cameras.set_camera(1, PlayedCamera::not_opening());
    cameras.set_camera(3, PlayedCamera::not_opening());
    EXPECT_TRUE(scanner.scan_qr().read());  // one camera left: taken without asking
    EXPECT_EQ(chooser_calls.size(), 3u);
    EXPECT_EQ(scanner.preferred_camera_index(), 0);
}

TEST(BarcodeScanApplication, EanCutsAndTheTypeSwitch)
{
    struct Case {
        std::string text;
        std::optional<BarcodeType> detected;
        BarcodeType object_type;
        std::string content;
        std::optional<BarcodeType> switch_to;
    };
    const Case cases[] = {
        {"4006381333931", BarcodeType::ean13, BarcodeType::code128, "400638133393", BarcodeType::ean13},
        {"96385074", BarcodeType::ean8, BarcodeType::ean13, "9638507", BarcodeType::ean8},
        {"0012345678905", BarcodeType::ean13, BarcodeType::ean13, "001234567890", BarcodeType::ean13},
        {"12345", BarcodeType::itf, BarcodeType::code39, "12345", BarcodeType::itf},
        {"abc def", BarcodeType::code39, BarcodeType::code128, "ABC DEF", BarcodeType::code39},
        {"Grüße\t1", std::nullopt, BarcodeType::code128, "Gre1", std::nullopt},  // unknown symbology: the record's filter
        {"x1y2", std::nullopt, BarcodeType::ean8, "12", std::nullopt},
    };
    for (const Case& c : cases) {
        const BarcodeScanApplication a = barcode_scan_application(c.text, c.detected, c.object_type);
        EXPECT_EQ(a.content, c.content) << c.text;
        EXPECT_EQ(a.barcode_type, c.switch_to) << c.text;
    }
}

}  // namespace
