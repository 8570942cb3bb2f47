// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's 1-bit view and zoom: the pixels each view shows, the controls
// that switch them, and direct manipulation at more than one zoom.
#include "app_fixture.h"

#include "app/preview_canvas.h"
#include "render/scene.h"
#include "model/display.h"
#include "render/tag_bitmap.h"

#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

namespace lumeva::test {
namespace {

struct ViewZoom : ::testing::Test {
    Harness h;
    App& a = *h.app;
};

// The widget point of a canvas point.
QPoint on_widget(Point p)
{
    return QPoint(static_cast<int>(std::lround(p.x)) + PreviewCanvas::BORDER,
                  static_cast<int>(std::lround(p.y)) + PreviewCanvas::BORDER);
}

bool tag_light(const RgbImage& composed, int x, int y)
{
    const std::uint8_t* p = composed.pixel(x, y);
    return tag_pixel_light(p[0], p[1], p[2]);
}

TEST_F(ViewZoom, MoveAndCornerResizeGiveTheSameTagPixelsAtFitAndThreeTimes)
{
    for (int factor : {PreviewZoom::FIT, 3}) {
        SCOPED_TRACE(factor);
        Harness fresh;
        App& app = *fresh.app;
        app.preview().set_zoom({factor});
        app.add_rectangle_object();  // 60..180 × 20..80
        const std::string id = app.document().store().selected_object_id().value_or("");
        ASSERT_FALSE(id.empty());

        auto point = [&](double x, double y) { return on_widget(app.preview().zoom().to_preview({x, y})); };
        auto* canvas = part<PreviewCanvas>(app, "preview_canvas");
        EXPECT_EQ(canvas->width(), app.preview().zoom().width() + 2 * PreviewCanvas::BORDER);
        // With Alt held: snapping reaches by screen pixels, so it would differ between the zooms.
        auto drag_on = [&](QPoint from, QPoint to) {
            QTest::mousePress(canvas, Qt::LeftButton, {}, from);
            QMouseEvent motion(QEvent::MouseMove, QPointF(to), canvas->mapToGlobal(QPointF(to)), Qt::NoButton,
                               Qt::LeftButton, Qt::AltModifier);
            QApplication::sendEvent(canvas, &motion);
            QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
        };

        drag_on(point(100, 50), point(131, 67));
        const DrawnBox* moved = app.preview().boxes().find(id);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->x1, 91);
        EXPECT_EQ(moved->y1, 37);

        // The corner handle sits on the drawn corner at this zoom and drags in tag pixels.
        const auto g = app.preview().selection_geometry(id);
        ASSERT_TRUE(g.has_value());
        drag_on(on_widget(g->corners_preview[2]), point(251, 117));
        EXPECT_EQ(app.document().store().selected()->width, 160);
        EXPECT_EQ(app.document().store().selected()->height, 80);
        const DrawnBox* resized = app.preview().boxes().find(id);
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(resized->x1, 91);
        EXPECT_EQ(resized->y1, 37);
    }
}

TEST_F(ViewZoom, TagViewShowsExactlyTheTagPixels)
{
    a.add_textfield();
    a.add_rectangle_object();
    const RgbImage composed = compose_scene(a.document().store());

    // The smooth view has the grey edges the tag never shows.
    bool smooth_grey = false;
    const QImage smooth = a.preview().photo().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < smooth.height() && !smooth_grey; ++y)
        for (int x = 0; x < smooth.width(); ++x) {
            const QRgb c = smooth.pixel(x, y);
            if (c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255)) smooth_grey = true;
        }
    EXPECT_TRUE(smooth_grey);

    a.preview().set_tag_view(true);
    for (int factor : {PreviewZoom::FIT, 2, 3}) {
        SCOPED_TRACE(factor);
        a.preview().set_zoom({factor});
        const PreviewZoom z = a.preview().zoom();
        const QImage shown = a.preview().photo().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(shown.width(), z.width());
        ASSERT_EQ(shown.height(), z.height());
        int mismatches = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                // Each canvas pixel shows the tag pixel it lies on, in black or white.
                const bool light = tag_light(composed, x * DISPLAY_W / z.width(), y * DISPLAY_H / z.height());
                const QRgb want = light ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
                if (shown.pixel(x, y) != want) ++mismatches;
            }
        EXPECT_EQ(mismatches, 0);
    }
}

TEST_F(ViewZoom, GridMarksTheTagPixelsFromFourTimesInTheTagViewOnly)
{
    struct Case {
        bool tag_view;
        int factor;
        bool grid;
    };
    for (const Case c : {Case{true, 4, true}, Case{true, 3, false}, Case{false, 4, false}}) {
        SCOPED_TRACE(::testing::Message() << c.tag_view << " " << c.factor);
        a.preview().set_tag_view(c.tag_view);
        a.preview().set_zoom({c.factor});
        const QImage shown = a.preview().photo().convertToFormat(QImage::Format_RGB32);
        // An empty layout: white everywhere but on the top and left edge of every tag pixel.
        int wrong = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb px = shown.pixel(x, y);
                const bool on_grid = c.grid && (x % c.factor == 0 || y % c.factor == 0);
                const bool faint = px != qRgb(255, 255, 255) && qGray(px) > 180;
                if (on_grid ? !faint : px != qRgb(255, 255, 255)) ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(ViewZoom, TagViewToggleIsOffAtFirstAndRemembered)
{
    const QString file = h.settings_dir.filePath("remembered.ini");
    {
        Harness first(Harness::all_facilities(), Harness::built_assets(), {}, file);
        EXPECT_FALSE(first.app->preview().tag_view());
        auto* btn = part<QPushButton>(*first.app, "btn_tag_view");
        EXPECT_EQ(btn->toolTip(), "Tag-Ansicht (aus)");
        QTest::mouseClick(btn, Qt::LeftButton);
        EXPECT_TRUE(first.app->preview().tag_view());
        EXPECT_EQ(btn->toolTip(), "Tag-Ansicht (an)");
        EXPECT_EQ(button_relief(btn), "sunken");
        first.app->preview().set_zoom({3});
    }
    {
        Harness second(Harness::all_facilities(), Harness::built_assets(), {}, file);
        EXPECT_TRUE(second.app->preview().tag_view());
        EXPECT_EQ(part<QPushButton>(*second.app, "btn_tag_view")->toolTip(), "Tag-Ansicht (an)");
        EXPECT_EQ(second.app->preview().zoom().factor, 3);
        EXPECT_EQ(part<QComboBox>(*second.app, "zoom_combo")->currentData().toInt(), 3);
    }
    // A zoom that is no step, from an edited file, starts at "fit".
    for (const char* bad : {"5", "-2", "gross"}) {
        SCOPED_TRACE(bad);
        QSettings(file, QSettings::IniFormat).setValue("preview/zoom", bad);
        Harness edited(Harness::all_facilities(), Harness::built_assets(), {}, file);
        EXPECT_EQ(edited.app->preview().zoom().factor, PreviewZoom::FIT);
    }
}

struct ZoomKeys : ShownWindow {};

TEST_F(ZoomKeys, ShortcutsWheelAndSelectorSetTheZoom)
{
    auto* combo = part<QComboBox>(a, "zoom_combo");
    auto key = [&](int k) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &a;
        QTest::keyClick(target, static_cast<Qt::Key>(k), Qt::ControlModifier);
    };
    struct Step {
        int key;
        int factor;
    };
    for (const Step s : {Step{Qt::Key_Plus, 2}, Step{Qt::Key_Equal, 3}, Step{Qt::Key_Plus, 4}, Step{Qt::Key_Plus, 4},
                         Step{Qt::Key_Minus, 3}, Step{Qt::Key_0, PreviewZoom::FIT}, Step{Qt::Key_Minus, PreviewZoom::FIT}}) {
        key(s.key);
        EXPECT_EQ(a.preview().zoom().factor, s.factor);
        EXPECT_EQ(combo->currentData().toInt(), s.factor);
        EXPECT_EQ(part<PreviewCanvas>(a, "preview_canvas")->width(),
                  a.preview().zoom().width() + 2 * PreviewCanvas::BORDER);
    }

    auto wheel = [&](int delta, Qt::KeyboardModifiers mods) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(part<PreviewCanvas>(a, "preview_canvas"), &e);
    };
    wheel(120, Qt::ControlModifier);
    EXPECT_EQ(a.preview().zoom().factor, 2);
    // At 4× the preview is taller than its area (half the test screen's height): the wheel scrolls it.
    a.preview().set_zoom({4});
    QScrollBar* bar = part<QScrollArea>(a, "preview_area")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), App::SCROLL_UNIT);
    wheel(-120, Qt::NoModifier);
    EXPECT_EQ(bar->value(), App::SCROLL_UNIT);
    a.preview().set_zoom({2});
    wheel(120, Qt::NoModifier);  // without Ctrl the wheel scrolls the window, as before
    EXPECT_EQ(a.preview().zoom().factor, 2);
    wheel(-120, Qt::ControlModifier);
    EXPECT_EQ(a.preview().zoom().factor, PreviewZoom::FIT);

    combo->setCurrentIndex(combo->findData(3));
    emit combo->activated(combo->currentIndex());
    EXPECT_EQ(a.preview().zoom().factor, 3);
    // The window holds the preview area, the area never leaves the screen, and
    // back at "fit" the window has its start width again.
    auto* area = part<QScrollArea>(a, "preview_area");
    EXPECT_GT(area->width(), PREVIEW_W);
    EXPECT_GE(a.width(), area->width());
    EXPECT_LE(a.width(), a.screen()->availableGeometry().width());
    key(Qt::Key_0);
    EXPECT_EQ(a.width(), 430);

    // The window grows in height with the area, within the screen, and comes back.
    a.resize(a.width(), 400);
    QApplication::processEvents();
    const int area_h = area->height();
    a.preview().set_zoom({2});
    EXPECT_EQ(a.height(), 400 + area->height() - area_h);
    a.preview().set_zoom({4});
    EXPECT_LE(a.frameGeometry().height(), a.screen()->availableGeometry().height());
    EXPECT_GT(a.height(), 400);
    a.preview().set_zoom({PreviewZoom::FIT});
    EXPECT_EQ(a.height(), 400);
}

}  // namespace
}  // namespace lumeva::test
