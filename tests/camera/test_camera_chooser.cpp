// SPDX-License-Identifier: GPL-3.0-or-later
// The camera chooser, driven like a user would.
#include "camera_frames.h"
#include "dialog_driver.h"

#include "camera/camera_chooser.h"
#include "camera/played_camera.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace lumeva;
using namespace lumeva::test;

namespace {

// Opens the modal camera chooser on played cameras, acts on its widgets and checks the returned
// index, the remembered camera and the still picture. The fixture fills a factory with six 640 ×
// 480 cameras; its helper queues the user's action, then calls the blocking dialog function and
// records what the dialog showed before the action ran. A test that needs another camera replaces
// the factory's entry before it opens the dialog. The factory also logs openings and counts open
// sources, which shows whether a camera was touched or left open. Placement and the size
// calculation are tested without the modal loop.
PlayedCamera camera_with_frame(int w, int h)
{
    PlayedCamera camera;
    // cv::Mat takes rows before columns, so h comes first. Swapped, a 640 × 480 camera would give
    // an upright still and miss the expected 180 × 135.
    camera.frames = {cv::Mat(h, w, CV_8UC3, cv::Scalar(40, 90, 200))};
    return camera;
}

class Chooser : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < 6; ++i) cameras.set_camera(i, camera_with_frame(640, 480));
    }

    // Chooses among `indices`; `act` plays the user.
    std::optional<int> choose(const std::vector<int>& indices, std::function<void(CameraChooserDialog*)> act)
    {
        // Has to be queued before the call below, which returns only when the dialog has ended.
        // `act` must end it by OK, Cancel or closing; nothing here does so afterwards.
        when_modal<CameraChooserDialog>([&, act](CameraChooserDialog* d) {
            seen_status = d->status_label()->text();
            // Rows are appended, and some tests call choose() more than once.
            seen_rows.clear();
            for (int i = 0; i < d->list()->count(); ++i) seen_rows << d->list()->item(i)->text();
            seen_current = d->list()->currentRow();
            seen_title = d->windowTitle();
            act(d);
        });
        return choose_camera_index_dialog(indices, preferred, cameras, nullptr);
    }

    PlayedCameraFactory cameras;
    // Read and written by the dialog function: a choice replaces it, a cancelled dialog or an
    // empty camera list leaves it as it was.
    std::optional<int> preferred;
    QString seen_status, seen_title;
    QStringList seen_rows;
    // Qt's value for "no current row", so a dialog that never came up cannot pass for one with row
    // 0 selected.
    int seen_current = -1;
};

TEST_F(Chooser, NoCameraAndOneCameraAskNothing)
{
    preferred = 4;
    EXPECT_EQ(choose_camera_index_dialog({}, preferred, cameras, nullptr), std::nullopt);
    EXPECT_EQ(preferred, 4);

    // Taking the only camera counts as a choice: the preferred camera goes from 4 to 2.
    EXPECT_EQ(choose_camera_index_dialog({2}, preferred, cameras, nullptr), 2);
    EXPECT_EQ(preferred, 2);
    EXPECT_TRUE(cameras.openings().empty());  // no dialog, no still picture
}

TEST_F(Chooser, OkWithoutTouchingTheListTakesTheFirstCamera)
{
    // The unsorted list tells index and row apart: row 0 is camera 3, so returning the row number
    // would give 0 and fail.
    const auto chosen = choose({3, 0}, [](CameraChooserDialog* d) {
        QTest::mouseClick(d->ok_button(), Qt::LeftButton);
    });
    EXPECT_EQ(chosen, 3);
    EXPECT_EQ(preferred, 3);
    EXPECT_EQ(seen_title, QStringLiteral("Kamera wählen"));
    EXPECT_EQ(seen_rows, (QStringList{"Kamera 3", "Kamera 0"}));
    EXPECT_EQ(seen_current, 0);
    // The first camera's still picture was taken at once, and nothing stays open.
    EXPECT_EQ(seen_status, QStringLiteral("Kamera 3 bereit"));
    // Fatal, because front() on an empty list is undefined.
    ASSERT_FALSE(cameras.openings().empty());
    EXPECT_EQ(cameras.openings().front().first, 3);
    EXPECT_EQ(cameras.open_sources(), 0);
}

TEST_F(Chooser, SixCamerasSixRows)
{
    choose({0, 1, 2, 3, 4, 5}, [](CameraChooserDialog* d) { d->cancel_button()->click(); });
    EXPECT_EQ(seen_rows.size(), 6);
    EXPECT_EQ(seen_rows.back(), QStringLiteral("Kamera 5"));
}

TEST_F(Chooser, CancelAndClosingReturnNoneAndKeepThePreferredCamera)
{
    // 9 is not among the offered cameras, so no choice made by mistake could leave this value
    // behind.
    preferred = 9;
    EXPECT_EQ(choose({0, 1}, [](CameraChooserDialog* d) { QTest::mouseClick(d->cancel_button(), Qt::LeftButton); }),
              std::nullopt);
    EXPECT_EQ(preferred, 9);
    EXPECT_EQ(choose({0, 1}, [](CameraChooserDialog* d) { d->close(); }), std::nullopt);
    EXPECT_EQ(preferred, 9);
    EXPECT_EQ(cameras.open_sources(), 0);
}

TEST_F(Chooser, EscapeDoesNotCloseTheDialog)
{
    bool still_open = false;
    const auto chosen = choose({0, 1}, [&](CameraChooserDialog* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        QTest::keyClick(d, Qt::Key_Return);
        // Read after both keys, so it covers Return as well as Escape. Had Return accepted the
        // dialog, the result would be camera 0 instead of 1.
        still_open = d->isVisible();
        d->list()->setCurrentRow(1);
        d->ok_button()->click();
    });
    EXPECT_TRUE(still_open);
    EXPECT_EQ(chosen, 1);
}

struct StillCase {
    const char* name;
    PlayedCamera camera;  // as camera 1
    QString status;
    QSize picture;        // empty: "Keine Vorschau"
};

TEST_F(Chooser, StillPictureOfTheSelectedCamera)
{
    // Stills fit into 240 × 135. At 640 × 480 the height is the limit: 135 / 480 × 640 = 180.
    const StillCase cases[] = {
        {"vga", camera_with_frame(640, 480), "Kamera 1 bereit", QSize(180, 135)},
        {"hd", camera_with_frame(1280, 720), "Kamera 1 bereit", QSize(240, 135)},
        {"small frame is not enlarged", camera_with_frame(100, 60), "Kamera 1 bereit", QSize(100, 60)},
        // The first frame opens the camera; the eight reads of the still picture get nothing.
        {"no frame in 8 reads", PlayedCamera::delivering({blank_frame()}, false),
         "Keine Vorschau von Kamera 1", QSize()},
        {"does not open", PlayedCamera::not_opening(), "Kamera 1 konnte nicht geöffnet werden", QSize()},
    };
    for (const StillCase& c : cases) {
        SCOPED_TRACE(c.name);
        cameras.set_camera(1, c.camera);
        QString status;
        QSize picture;
        QString text;
        const auto chosen = choose({0, 1}, [&](CameraChooserDialog* d) {
            // The status is read right after this without running the event loop, so the still has
            // to be taken within the row change itself.
            d->list()->setCurrentRow(1);  // as a click on the second entry
            status = d->status_label()->text();
            const QPixmap pixmap = d->preview_label()->pixmap();
            // A null pixmap reports 0 × 0, while a default QSize is -1 × -1; without this mapping
            // the cases without a picture would not compare equal.
            picture = pixmap.isNull() ? QSize() : pixmap.size();
            text = d->preview_label()->text();
            EXPECT_EQ(d->preview_label()->size(), QSize(240, 135));
            EXPECT_TRUE(d->preview_label()->alignment() & Qt::AlignHCenter);
            d->ok_button()->click();
        });
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(picture, c.picture);
        EXPECT_EQ(text, c.picture.isEmpty() ? QStringLiteral("Keine Vorschau") : QString());
        EXPECT_EQ(chosen, 1);  // a camera without picture can still be chosen
        EXPECT_EQ(cameras.open_sources(), 0);
    }
}

TEST_F(Chooser, PlacedCentredOverTheMainWindowAThirdDown)
{
    QWidget main_window;
    main_window.setGeometry(100, 80, 900, 700);
    main_window.show();
    CameraChooserDialog dialog({0, 1}, cameras, &main_window);
    dialog.place_over_parent();
    const QRect inner = main_window.geometry();
    // A third of the spare height goes above the dialog and two thirds below; the spare width is
    // halved.
    EXPECT_EQ(dialog.pos(), QPoint(inner.x() + (inner.width() - dialog.width()) / 2,
                                   inner.y() + (inner.height() - dialog.height()) / 3));
    // A main window smaller than the dialog: aligned with its top-left corner.
    main_window.setGeometry(100, 80, 50, 40);
    // Both spare lengths are negative now and have to count as 0, or the dialog would start left
    // of and above the window.
    dialog.place_over_parent();
    EXPECT_EQ(dialog.pos(), QPoint(100, 80));
}

TEST(FitStillSize, LargestFitWithTheAspectKept)
{
    // The odd sizes pin down the rounding: 241 × 10 scales to a height of 9.96 and gives 10, and
    // 5000 × 1 would scale to 0.048 but keeps at least one pixel.
    const std::pair<QSize, QSize> cases[] = {
        {{640, 480}, {180, 135}}, {{1280, 720}, {240, 135}}, {{1920, 1080}, {240, 135}},
        {{240, 135}, {240, 135}}, {{100, 60}, {100, 60}},    {{2000, 100}, {240, 12}},
        {{100, 300}, {45, 135}},  {{241, 10}, {240, 10}},   {{5000, 1}, {240, 1}},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(fit_still_size(in.width(), in.height()), out) << in.width() << "x" << in.height();
}

}  // namespace
