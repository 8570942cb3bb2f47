// SPDX-License-Identifier: GPL-3.0-or-later
// The send button of the real window, through the real pcscd, to the virtual tag.
#include "app/app.h"
#include "render/png.h"
#include "tests/app/app_fixture.h"
#include "tests/tag/pcsc_stack.h"

#include <QComboBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>

namespace lumeva::test {
namespace {

namespace fs = std::filesystem;

// Seconds on a clock that is never set back, so a change of the system time can't disturb a
// measurement. Only the difference of two values has a meaning.
double _now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Gives each test its own directory and pcscd. The test itself starts the tag and the window, in
// the order it needs: a tag started after the window is seen only after refresh().
class WindowSend : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves dir_ empty and the pointers null. TearDown still runs then and finds
        // nothing to remove.
        if (const std::string reason = pcsc_stack_unavailable_reason(); !reason.empty()) GTEST_SKIP() << reason;
        // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/lumeva-app-send-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        pcscd_ = std::make_unique<Pcscd>(dir_);
        pcscd_->start();
    }

    void TearDown() override
    {
        // Taken down from the user to the provider: first the window, then the tag, then the pcscd
        // they both work with. The directory goes last, as it holds the files of them all.
        app_.reset();
        tag_.reset();
        pcscd_.reset();
        if (!dir_.empty()) {
            // With an error code remove_all reports failure there instead of throwing, so a
            // leftover file doesn't fail the test.
            std::error_code ignored;
            fs::remove_all(dir_, ignored);
        }
    }

    void start_tag(std::vector<std::string> extra = {})
    {
        std::vector<std::string> argv{LUMEVA_VIRTUAL_TAG_EXE, "--png", png().string(), "--log", (dir_ / "apdus.log").string(),
                                      "--port", std::to_string(virtual_reader_port())};
        argv.insert(argv.end(), extra.begin(), extra.end());
        tag_ = std::make_unique<ChildProcess>(argv, dir_ / "tag.out");
        // Waits until the card is seen in the reader, as a send right after the start could
        // otherwise find none. ASSERT_TRUE returns from this function only, which is why it must
        // return void.
        ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, true)) << read_text(dir_ / "tag.out");
    }

    // The window with the real reader client (pcsc-lite, real pauses).
    App& window()
    {
        AppOptions options;
        options.facilities = Harness::all_facilities();
        options.base_dir = Harness::built_assets();
        options.dialogs = dialogs_;
        options.settings_file = QString::fromStdString((dir_ / "lumeva.ini").string());
        options.poll_readers = false;
        // Replaces the window of an earlier call, so a reference that call returned is no longer
        // valid.
        app_ = std::make_unique<App>(std::move(options));
        app_->show();
        return *app_;
    }

    fs::path png() const { return dir_ / "tag.png"; }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
    fs::path dir_;
    std::unique_ptr<Pcscd> pcscd_;
    std::unique_ptr<ChildProcess> tag_;
    std::unique_ptr<App> app_;
};

TEST_F(WindowSend, TheTagShowsTheComposedLayout)
{
    start_tag();
    App& a = window();
    EXPECT_EQ(part<QComboBox>(a, "reader_combo")->currentText().toStdString(), VIRTUAL_READER_0);
    a.add_rectangle_object();
    a.add_rectangle_object();
    change_selected(a, [&](LayoutObject& o) { o.x = 200; });
    change_selected(a, [&](LayoutObject& o) { o.rotation = 30; });
    a.add_textfield();
    // Taken before the send as the picture the tag is expected to show.
    const RgbImage composed = a.preview().current();

    QString last_frame;
    // The progress text is replaced once the send has ended, so the last text of the transfer is
    // caught here while it goes by.
    QObject::connect(part<QProgressBar>(a, "send_progress"), &QProgressBar::valueChanged, [&] {
        if (part<QProgressBar>(a, "send_progress")->format().startsWith("Übertrage")) last_frame = part<QProgressBar>(a, "send_progress")->format();
    });
    const double start = _now();
    QTest::mouseClick(part<QPushButton>(a, "btn_send_top"), Qt::LeftButton);
    // The click only starts the send and returns while it is still running. The outcome needs the
    // event loop, which wait_for_send keeps going.
    EXPECT_TRUE(a.sending());
    ASSERT_TRUE(wait_for_send(a));
    const double seconds = _now() - start;
    EXPECT_TRUE(dialogs_->errors().empty()) << dialogs_->errors()[0].toStdString();
    // Only a lower bound: no sleeper is injected, so the pauses are really waited, and a slow
    // machine may take longer.
    EXPECT_GE(seconds, 3.65);
    EXPECT_EQ(last_frame, "Übertrage 74 von 74");
    EXPECT_TRUE(part<QProgressBar>(a, "send_progress")->format().startsWith(QString::fromStdString("Gesendet an " + VIRTUAL_READER_0)))
        << part<QProgressBar>(a, "send_progress")->format().toStdString();
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());
    EXPECT_EQ(button_background(part<QPushButton>(a, "btn_send_top")), "white");

    // The tag writes its picture when the last frame has arrived.
    std::optional<RgbImage> shown;
    // Looks up to 50 times, 100 ms apart, so for about 5 seconds. qWait keeps the window's events
    // running meanwhile.
    for (int i = 0; i < 50 && !shown; ++i) {
        if (fs::exists(png())) shown = decode_rgb(read_text(png()));
        if (!shown) QTest::qWait(100);
    }
    ASSERT_TRUE(shown) << read_text(dir_ / "tag.out");
    ASSERT_EQ(shown->width, 296);
    ASSERT_EQ(shown->height, 128);
    int wrong = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 296; ++x) {
            const std::uint8_t* p = composed.pixel(x, y);
            // The expected black or white of a pixel is its weighted brightness against 128, which
            // itself still counts as dark. Pure red gives 0.299 × 255, rounded 76, and is dark;
            // pure green gives 0.587 × 255, rounded 150, and is light.
            const bool light = std::nearbyint(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) > 128;
            // The first channel is enough for a black and white picture. Differences are counted
            // and checked once at the end, as a check per pixel could print 296 × 128 = 37888
            // failures.
            if ((shown->pixel(x, y)[0] == 255) != light) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

// The window judges the tag's answers and tells a tag taken off in words; it
// never says "Gesendet an …" for a transfer that did not go through.
TEST_F(WindowSend, ATagThatRefusesOrLeavesShowsTheFailure)
{
    const struct {
        std::vector<std::string> tag;
        std::string error;
        std::size_t apdus;
    } cases[] = {
        {{"--status", "6A82", "--status-from", "3"}, "Der Tag antwortet 6A 82 auf Rahmen 3 von 75", 3},
        {{"--vanish-at", "10", "--once"}, "Tag zu früh abgenommen: 11 von 75 Rahmen übertragen", 11},
    };
    // One window serves both cases, so the second also shows that a failed send leaves it able to
    // send again.
    App& a = window();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The log is counted below, so each case has to start without the lines of the one before.
        fs::remove(dir_ / "apdus.log");
        start_tag(c.tag);
        a.refresh();
        ASSERT_EQ(part<QComboBox>(a, "reader_combo")->currentText().toStdString(), VIRTUAL_READER_0);
        send_and_wait(a);
        const auto errors = dialogs_->errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].toStdString(), c.error);
        // Cleared so that the next case again finds exactly one error.
        dialogs_->calls.clear();
        EXPECT_FALSE(part<QProgressBar>(a, "send_progress")->format().startsWith("Gesendet"))
            << part<QProgressBar>(a, "send_progress")->format().toStdString();
        EXPECT_TRUE(part<QProgressBar>(a, "send_progress")->isHidden());
        // The frames answered, without the GET DATA (the tag's UID) before them.
        const std::string apdus = read_text(dir_ / "apdus.log");
        // The log has one line per command, and the UID query adds one to the frames: 3 + 1 = 4
        // lines in the first case, 11 + 1 = 12 in the second.
        EXPECT_EQ(static_cast<std::size_t>(std::count(apdus.begin(), apdus.end(), '\n')), c.apdus + 1);
        EXPECT_EQ(apdus.rfind("FF CA 00 00 00\n", 0), 0u) << apdus;
        tag_.reset();
        // Without this wait the next start_tag could take the old card, not yet reported as gone,
        // for the new one.
        ASSERT_TRUE(wait_for_card(VIRTUAL_READER_0, false));
    }
}

TEST_F(WindowSend, WithoutATagTheConnectFailsThreeTimes)
{
    App& a = window();
    // The reader is listed even with no tag on it, so the send gets as far as trying to connect.
    ASSERT_EQ(part<QComboBox>(a, "reader_combo")->currentText().toStdString(), VIRTUAL_READER_0);
    const double start = _now();
    send_and_wait(a);
    // Giving up at the first failed connect, without the pauses, would end well before this.
    EXPECT_GE(_now() - start, 2.55);
    const auto errors = dialogs_->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Nicht verbunden: ")) << errors[0].toStdString();
    // The button has to be usable again after a failure too, so that the user can put a tag on and
    // retry.
    EXPECT_TRUE(part<QPushButton>(a, "btn_send_top")->isEnabled());
}

}  // namespace
}  // namespace lumeva::test
