// SPDX-License-Identifier: GPL-3.0-or-later
// Snapping of mouse moves and resizes on the preview, with its guide lines,
// driven with mouse events through the real preview update.
#include "app_fixture.h"

#include "app/preview_canvas.h"
#include "model/display.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <cmath>

namespace lumeva::test {
namespace {

const QRgb GUIDE = qRgb(0xD6, 0x33, 0x8A);

struct CanvasSnapping : ::testing::Test {
    Harness h;
    App& a = *h.app;

    PreviewCanvas* canvas() { return part<PreviewCanvas>(a, "preview_canvas"); }
    // The widget point over the middle of display pixel (x, y) at the current zoom.
    QPoint at(int x, int y)
    {
        const Point p = a.preview().zoom().to_preview({x + 0.5, y + 0.5});
        return QPoint(static_cast<int>(std::floor(p.x)) + PreviewCanvas::BORDER,
                      static_cast<int>(std::floor(p.y)) + PreviewCanvas::BORDER);
    }
    QPoint on_canvas(Point canvas_point)
    {
        return QPoint(static_cast<int>(std::lround(canvas_point.x)) + PreviewCanvas::BORDER,
                      static_cast<int>(std::lround(canvas_point.y)) + PreviewCanvas::BORDER);
    }
    // A motion with the left button held and the given keys.
    void move(QPoint widget_pos, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(widget_pos), canvas()->mapToGlobal(QPointF(widget_pos)), Qt::NoButton,
                      Qt::LeftButton, keys);
        QApplication::sendEvent(canvas(), &e);
    }
    DrawnBox box_of(const std::string& id) { return *a.preview().boxes().find(id); }
    std::string selected_id() const { return a.document().store().selected_object_id().value_or(""); }
    QRgb pixel(QPoint widget_pos) { return canvas()->grab().toImage().pixel(widget_pos); }
};

TEST_F(CanvasSnapping, MoveSnapsWithinFourScreenPixelsAndAltMovesFreely)
{
    // The rectangle (60..180 × 20..80) taken at display (100, 50) and let go
    // where its left edge would be 2 display pixels right of the display's edge:
    // 2.6 screen pixels at "fit", 8 at 4×.
    struct Case {
        int zoom;
        Qt::KeyboardModifiers keys;
        int x1;
        std::vector<SnapGuide> guides;
    };
    const std::vector<Case> cases = {
        {PreviewZoom::FIT, {}, 0, {{true, 0}}},
        {PreviewZoom::FIT, Qt::AltModifier, 2, {}},
        {4, {}, 2, {}},
    };
    a.add_rectangle_object();
    const std::string id = selected_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.zoom) + (c.keys ? " Alt" : ""));
        change_layout(a, [&](ObjectStore& s) { s.get_object(id)->x = 60; });
        a.preview().set_zoom({c.zoom});
        QTest::mousePress(canvas(), Qt::LeftButton, {}, at(100, 50));
        move(at(42, 50), c.keys);
        EXPECT_EQ(box_of(id).x1, c.x1);
        EXPECT_EQ(box_of(id).y1, 20);
        EXPECT_EQ(a.preview().guides(), c.guides);
        // The guide runs over the whole picture, also where no object is.
        EXPECT_EQ(pixel(at(0, 110)) == GUIDE, !c.guides.empty());
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(42, 50));
        EXPECT_TRUE(a.preview().guides().empty());
        EXPECT_NE(pixel(at(0, 110)), GUIDE);
    }
    a.preview().set_zoom({PreviewZoom::FIT});
}

TEST_F(CanvasSnapping, MoveAndResizeSnapToAnotherObjectsEdges)
{
    a.add_rectangle_object();
    const std::string moving = selected_id();
    a.add_rectangle_object();
    const std::string other = selected_id();
    change_layout(a, [&](ObjectStore& s) {
        LayoutObject* o = s.get_object(other);
        o->x = 200;
        o->y = 100;
        o->width = 40;
        o->height = 20;
    });
    select_object(a.document(), moving);

    // Its bottom edge let go 2 pixels above the other's top edge lands on it.
    QTest::mousePress(canvas(), Qt::LeftButton, {}, at(100, 50));
    move(at(100, 68));
    EXPECT_EQ(box_of(moving), (DrawnBox{60, 40, 180, 100}));
    EXPECT_EQ(a.preview().guides(), (std::vector<SnapGuide>{{false, 100}}));
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(100, 68));

    // The dragged corner snaps to the display's right edge and the other's top.
    const auto g = a.preview().selection_geometry(moving);
    ASSERT_TRUE(g.has_value());
    QTest::mousePress(canvas(), Qt::LeftButton, {},
                      on_canvas(g->corners_preview[static_cast<std::size_t>(Handle::bottom_right)]));
    ASSERT_EQ(canvas_interaction(a).drag().mode, DragMode::resize);
    move(at(294, 98));
    EXPECT_EQ(box_of(moving), (DrawnBox{60, 40, 296, 100}));
    EXPECT_EQ(a.preview().guides(), (std::vector<SnapGuide>{{true, 296}, {false, 100}}));
    // On the display's last column, where the line at its far edge is drawn.
    EXPECT_EQ(pixel(at(295, 10)), GUIDE);
    // With Alt the corner follows the pointer.
    move(at(294, 98), Qt::AltModifier);
    EXPECT_EQ(box_of(moving), (DrawnBox{60, 40, 294, 98}));
    EXPECT_TRUE(a.preview().guides().empty());
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(294, 98));
}

}  // namespace
}  // namespace lumeva::test
