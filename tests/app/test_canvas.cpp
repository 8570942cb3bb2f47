// SPDX-License-Identifier: GPL-3.0-or-later
// Direct manipulation on the preview, driven with mouse events in canvas pixels
// through the real preview update.
#include "app_fixture.h"

#include "app/entries.h"
#include "app/preview_canvas.h"
#include "model/display.h"
#include "edit/commands.h"
#include "edit/object_editing.h"

#include <QTest>

#include <cmath>

namespace lumeva::test {
namespace {

struct Canvas : ::testing::Test {
    Harness h;
    App& a = *h.app;

    static QPoint widget_point(Point p)
    {
        return QPoint(static_cast<int>(std::lround(p.x)) + PreviewCanvas::BORDER,
                      static_cast<int>(std::lround(p.y)) + PreviewCanvas::BORDER);
    }
    void press(Point p)
    {
        QTest::mousePress(part<PreviewCanvas>(a, "preview_canvas"), Qt::LeftButton, {}, widget_point(p));
    }
    void move(Point p) { QTest::mouseMove(part<PreviewCanvas>(a, "preview_canvas"), widget_point(p)); }
    void release(Point p)
    {
        QTest::mouseRelease(part<PreviewCanvas>(a, "preview_canvas"), Qt::LeftButton, {}, widget_point(p));
    }
    void drag(Point from, Point to)
    {
        press(from);
        move(to);
        release(to);
    }
    // The canvas point that shows display point (x, y).
    static Point shown(double x, double y) { return display_to_preview({x, y}); }

    const DrawnBox& box_of(const std::string& id)
    {
        const DrawnBox* box = a.preview().boxes().find(id);
        EXPECT_NE(box, nullptr);
        static const DrawnBox none{};
        return box ? *box : none;
    }
    Point centre_of(const std::string& id)
    {
        const DrawnBox& b = box_of(id);
        return shown((b.x1 + b.x2) / 2.0, (b.y1 + b.y2) / 2.0);
    }
    Point handle_of(const std::string& id, Handle handle)
    {
        const auto g = a.preview().selection_geometry(id);
        EXPECT_TRUE(g.has_value());
        if (!g) return {};
        if (handle == Handle::rotate) return g->rotate_preview;
        return corner_handle(*g, static_cast<std::size_t>(handle));
    }
    std::string selected_id() const { return a.document().store().selected_object_id().value_or(""); }
};

TEST_F(Canvas, PressSelectsTheFrontMostBoxWithInclusiveEdges)
{
    a.add_rectangle_object();  // back: 60..180 × 20..80
    const std::string back = selected_id();
    a.add_rectangle_object();
    const std::string front = selected_id();
    change_layout(a, [&](ObjectStore& s) { s.get_object(front)->x = 120; });  // front: 120..240
    select_object(a.document(), back);

    press(shown(150, 50));  // where both overlap
    release(shown(150, 50));
    EXPECT_EQ(selected_id(), front);
    EXPECT_EQ(canvas_interaction(a).drag().mode, std::nullopt);  // cleared by the release

    // The back one's left edge and the front one's right and bottom edges hit.
    for (const auto& [x, y, expected] : std::vector<std::tuple<int, int, std::string>>{
             {60, 50, back}, {240, 50, front}, {200, 80, front}, {100, 20, back}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        const Point p = shown(x, y);
        ASSERT_EQ(preview_to_display_x(std::lround(p.x)), x);
        ASSERT_EQ(preview_to_display_y(std::lround(p.y)), y);
        press(p);
        EXPECT_EQ(selected_id(), expected);
        EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::move);
        EXPECT_EQ(canvas_interaction(a).drag().object, expected);
        release(p);
    }
    // The panel of the pressed object is shown and the entries lose the focus.
    EXPECT_FALSE(part<QWidget>(a, "rect_only_frame")->isHidden());
}

TEST_F(Canvas, PressOnEmptyCanvasKeepsSelectionAndPicture)
{
    a.add_rectangle_object();
    const std::string id = selected_id();
    const qint64 picture = a.preview().photo().cacheKey();
    press(shown(250, 110));
    EXPECT_EQ(selected_id(), id);
    // No object is taken hold of; a drag from here draws a rubber band.
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::band);
    EXPECT_EQ(canvas_interaction(a).drag().object, std::nullopt);
    EXPECT_EQ(a.preview().photo().cacheKey(), picture);
    EXPECT_FALSE(part<QWidget>(a, "rect_only_frame")->isHidden());
    move(shown(260, 120));
    EXPECT_EQ(a.document().store().get_object(id)->x, 60);
    release(shown(260, 120));

    // An object that draws nothing cannot be hit and shows no overlay.
    a.add_textfield();
    const LayoutObject* text = selected_object(a);
    change_layout(a, [&](ObjectStore& s) { s.get_object(text->id)->text = "   "; });
    EXPECT_FALSE(part<PreviewCanvas>(a, "preview_canvas")->has_overlay());
    press(shown(text->x.value() + 2, text->y.value() + 2));
    EXPECT_EQ(canvas_interaction(a).drag().object, std::nullopt);
    EXPECT_NE(canvas_interaction(a).drag().mode, DragMode::move);
}

TEST_F(Canvas, MoveFollowsThePointerWithTheRenderOffset)
{
    a.add_qr_object();
    a.add_barcode_object();
    a.add_rectangle_object();
    for (const std::string& id : a.document().store().object_order()) {
        const LayoutObject* obj = a.document().store().get_object(id);
        SCOPED_TRACE(std::string(kind_word(obj->type)));
        select_object(a.document(), id);
        // Bring the object to the front so that its centre hits it.
        restack_object(a.document(), id, Restack::to_front);
        const double x0 = obj->x.value();
        const double y0 = obj->y.value();
        const Point c = centre_of(id);

        // A press and a motion to the same point: the stored position stays.
        press(c);
        move(c);
        release(c);
        EXPECT_EQ(obj->x, x0);
        EXPECT_EQ(obj->y, y0);

        // The drawn box follows the pointer exactly, also beyond the display's left edge.
        const DrawnBox before = box_of(id);
        const int grab_x = preview_to_display_x(std::lround(c.x));
        const int grab_y = preview_to_display_y(std::lround(c.y));
        const Point to{c.x - 300, c.y + 13};
        drag(c, to);
        const DrawnBox after = box_of(id);
        EXPECT_EQ(after.x1 - before.x1, preview_to_display_x(std::lround(to.x)) - grab_x);
        EXPECT_EQ(after.y1 - before.y1, preview_to_display_y(std::lround(to.y)) - grab_y);
        EXPECT_LT(after.x1, 0);
        EXPECT_EQ(after.x2 - after.x1, before.x2 - before.x1);
        change_layout(a, [&](ObjectStore& s) { s.get_object(obj->id)->x = x0; });
        change_layout(a, [&](ObjectStore& s) { s.get_object(obj->id)->y = y0; });
    }
}

TEST_F(Canvas, DoublePressActsAsPressAndAVanishedObjectStopsTheDrag)
{
    a.add_rectangle_object();
    const std::string id = selected_id();
    select_object(a.document(), std::nullopt);
    QTest::mouseDClick(part<PreviewCanvas>(a, "preview_canvas"), Qt::LeftButton, {}, widget_point(centre_of(id)));
    EXPECT_EQ(selected_id(), id);
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::move);

    change_layout(a, [&](ObjectStore& s) { s.remove(id); });
    move(shown(10, 10));  // nothing to move; no failure
    EXPECT_TRUE(h.dialogs->errors().empty());
    release(shown(10, 10));

    // A release without a press only clears the drag state.
    canvas_interaction(a).release(QPointF(0, 0));
    EXPECT_EQ(canvas_interaction(a).drag().mode, std::nullopt);
    EXPECT_EQ(canvas_interaction(a).drag().start, std::nullopt);
}

TEST_F(Canvas, OverlayDrawsOutlineAndHandlesInTheSelectionColour)
{
    a.add_rectangle_object();
    const std::string id = selected_id();
    ASSERT_TRUE(part<PreviewCanvas>(a, "preview_canvas")->has_overlay());
    const QImage grab = part<PreviewCanvas>(a, "preview_canvas")->grab().toImage();
    const QRgb blue = qRgb(0x28, 0x73, 0xB5);
    for (const Handle name : ALL_HANDLES) {
        SCOPED_TRACE(static_cast<int>(name));
        const QPoint p = widget_point(handle_of(id, name));
        EXPECT_EQ(grab.pixel(p), blue);
    }
    // The line from the top edge's middle up to the rotate handle.
    const Point top = shown(120, 20);
    EXPECT_EQ(grab.pixel(widget_point({top.x, top.y - 10})), blue);
    // Inside the rectangle the picture shows through.
    EXPECT_EQ(grab.pixel(widget_point(shown(120, 50))), qRgb(0, 0, 0));

    select_object(a.document(), std::nullopt);
    EXPECT_FALSE(part<PreviewCanvas>(a, "preview_canvas")->has_overlay());
}

TEST_F(Canvas, TallPictureAtTheTopEdgeShowsItsRotateHandleAndTurns)
{
    QTemporaryDir dir;
    h.dialogs->file_answers.push_back(QString::fromStdString(write_picture(dir, "hoch.png", 40, 200).string()));
    a.load_image();
    const LayoutObject* picture = selected_object(a);
    ASSERT_TRUE(picture && picture->is(ObjectType::IMAGE));
    const std::string id = selected_id();
    const DrawnBox b = box_of(id);
    ASSERT_EQ(b.y1, 0);
    ASSERT_EQ(b.y2, 128);

    const Point handle = handle_of(id, Handle::rotate);
    const QImage grab = part<PreviewCanvas>(a, "preview_canvas")->grab().toImage();
    EXPECT_EQ(grab.pixel(widget_point(handle)), qRgb(0x28, 0x73, 0xB5));
    EXPECT_GT(handle.y, shown(0, 64).y);  // below the centre, inside the preview
    EXPECT_LE(handle.y + HANDLE_RADIUS, PREVIEW_H);

    // Dragged to the left of the pivot the picture turns a quarter clockwise.
    const double cx = (b.x1 + b.x2) / 2.0;
    press(handle);
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::rotate);
    move(shown(cx - 40, 64));
    release(shown(cx - 40, 64));
    EXPECT_EQ(picture->rotation, 90);
}

TEST_F(Canvas, HandlesWinOverObjectsInFront)
{
    a.add_rectangle_object();
    const std::string back = selected_id();
    a.add_rectangle_object();
    const std::string front = selected_id();
    change_layout(a, [&](ObjectStore& s) { s.get_object(front)->x = 150; });  // covers the back one's right handles
    select_object(a.document(), back);
    const qint64 picture = a.preview().photo().cacheKey();

    const Point br = handle_of(back, Handle::bottom_right);
    press({br.x - 7, br.y + 7});  // within reach on both axes, over the front one
    EXPECT_EQ(selected_id(), back);
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::resize);
    EXPECT_EQ(canvas_interaction(a).drag().handle, Handle::bottom_right);
    EXPECT_EQ(canvas_interaction(a).drag().start_box, (DrawnBox{60, 20, 180, 80}));
    EXPECT_EQ(a.preview().photo().cacheKey(), picture);  // nothing redrawn at the press
    release(br);

    // Just beyond the reach the front object is hit instead.
    press({br.x + 9, br.y});
    EXPECT_EQ(selected_id(), front);
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::move);
}

TEST_F(Canvas, CornerDragKeepsTheOppositeCornerOfATurnedRectangle)
{
    a.add_rectangle_object();
    const std::string id = selected_id();
    const LayoutObject* rect = selected_object(a);
    const LayoutObject start = *rect;
    const std::vector<std::pair<Handle, Handle>> pairs = {{Handle::top_left, Handle::bottom_right},
                                                          {Handle::top_right, Handle::bottom_left},
                                                          {Handle::bottom_right, Handle::top_left},
                                                          {Handle::bottom_left, Handle::top_right}};
    for (const auto& [handle, opposite] : pairs) {
        SCOPED_TRACE(static_cast<int>(handle));
        change_selected(a, [&](LayoutObject& o) {
            o = start;
            set_object_rotation_keep_center(o, 30);
        });
        const auto g0 = a.preview().selection_geometry(id).value();
        const Point fixed = g0.corner(opposite);
        const Point from = handle_of(id, handle);
        // Outwards along the diagonal, so both sides grow.
        const Point to{from.x + 0.4 * (from.x - centre_of(id).x), from.y + 0.4 * (from.y - centre_of(id).y)};
        press(from);
        EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::resize);
        move(to);
        const auto g1 = a.preview().selection_geometry(id).value();
        EXPECT_NEAR(g1.corner(opposite).x, fixed.x, 1.0);
        EXPECT_NEAR(g1.corner(opposite).y, fixed.y, 1.0);
        EXPECT_GT(rect->width.value(), 120);
        EXPECT_GT(rect->height.value(), 60);
        // The dragged corner follows the pointer.
        const Point dragged = display_to_preview(g1.corner(handle));
        EXPECT_NEAR(dragged.x, to.x, 2 * SCALE_X);
        EXPECT_NEAR(dragged.y, to.y, 2 * SCALE_Y);
        release(to);
        EXPECT_EQ(rect->rotation, 30);
    }
}

TEST_F(Canvas, ResizeLimitsHoldAndCrossingTheFixedCornerDoesNotMirror)
{
    a.add_rectangle_object();  // 60..180 × 20..80
    const std::string id = selected_id();
    const Point br = handle_of(id, Handle::bottom_right);
    press(br);
    move(shown(60, 20));  // onto the fixed corner: each side at least 12
    EXPECT_EQ(a.document().store().selected()->width, 12);
    EXPECT_EQ(a.document().store().selected()->height, 12);
    move(shown(0, -10));  // beyond it: grows again with the distance
    EXPECT_EQ(a.document().store().selected()->width, 60);
    EXPECT_EQ(a.document().store().selected()->height, 30);
    EXPECT_EQ(box_of(id).x1, 60);  // the fixed corner stays
    EXPECT_EQ(box_of(id).y1, 20);
    // Each motion starts from the state at the press.
    move(shown(240, 110));
    EXPECT_EQ(a.document().store().selected()->width, 180);
    EXPECT_EQ(a.document().store().selected()->height, 90);
    release(shown(240, 110));

    struct Case {
        void (App::*add)();
        double min_w;
        double min_h;
    };
    for (const Case& c : {Case{&App::add_qr_object, 8, 8}, Case{&App::add_barcode_object, 28, 20}}) {
        (a.*c.add)();
        const std::string obj_id = selected_id();
        const LayoutObject* obj = selected_object(a);
        SCOPED_TRACE(std::string(kind_word(obj->type)));
        const auto g = a.preview().selection_geometry(obj_id).value();
        press(handle_of(obj_id, Handle::top_left));
        move(display_to_preview(g.corner(Handle::bottom_right)));
        EXPECT_GE(obj->width.value(), c.min_w);
        EXPECT_GE(obj->height.value(), c.min_h);
        if (obj->is(ObjectType::QR)) {
            EXPECT_EQ(obj->width, obj->height);
            EXPECT_LT(obj->width.value(), 20);
        } else {
            EXPECT_EQ(obj->width, 28);
            EXPECT_EQ(obj->height, 20);
        }
        release(handle_of(obj_id, Handle::top_left));
    }
}

TEST_F(Canvas, CornerDragOfATextScalesItsFontAndRefillsThePanel)
{
    a.add_textfield();  // font size 33, line spacing 8
    const std::string id = selected_id();
    const LayoutObject* text = selected_object(a);
    const auto g = a.preview().selection_geometry(id).value();
    const Point tl = g.corner(Handle::top_left);
    const Point br = g.corner(Handle::bottom_right);
    press(handle_of(id, Handle::bottom_right));
    // Twice as wide, as high as before: the larger factor (2) wins.
    move(shown(tl.x + 2 * (br.x - tl.x), br.y));
    EXPECT_NEAR(text->font_size.value(), 66, 2);
    EXPECT_EQ(text->line_spacing, 8);  // the vertical factor is 1
    EXPECT_EQ(part<NumberEntry>(a, "free_font_entry")->text(), QString::number(text->font_size.value()));
    const auto g1 = a.preview().selection_geometry(id).value();
    EXPECT_NEAR(g1.corner(Handle::top_left).x, tl.x, 1.0);
    EXPECT_NEAR(g1.corner(Handle::top_left).y, tl.y, 1.0);
    // Onto the fixed corner: the smallest font.
    move(display_to_preview(tl));
    EXPECT_GE(text->font_size.value(), 6);
    EXPECT_LT(text->font_size.value(), 20);
    release(display_to_preview(tl));
}

TEST_F(Canvas, CornerDragOfATextWithAFixedBoxSizesTheBoxAndShowsItDashed)
{
    a.add_textfield();
    const std::string id = selected_id();
    const LayoutObject* text = selected_object(a);
    ASSERT_TRUE(set_text_box(a.document(), id, true));
    const int font_size = static_cast<int>(text->font_size.value());
    const int w0 = static_cast<int>(*text->box_width), h0 = static_cast<int>(*text->box_height);
    const auto g = a.preview().selection_geometry(id).value();
    const Point tl = g.corner(Handle::top_left);
    press(handle_of(id, Handle::bottom_right));
    move(shown(tl.x + w0 + 40, tl.y + h0 + 20));
    release(shown(tl.x + w0 + 40, tl.y + h0 + 20));
    EXPECT_NEAR(*text->box_width, w0 + 40, 1);
    EXPECT_NEAR(*text->box_height, h0 + 20, 1);
    EXPECT_EQ(text->font_size, font_size);
    EXPECT_EQ(a.document().undo_name(), QString::fromUtf8("Größe ändern").toStdString());
    // The outline follows the box; its top-left corner stays.
    const auto g1 = a.preview().selection_geometry(id).value();
    EXPECT_NEAR(g1.corner(Handle::top_left).x, tl.x, 1.0);
    EXPECT_NEAR(g1.corner(Handle::top_left).y, tl.y, 1.0);
    EXPECT_NEAR(g1.corner(Handle::bottom_right).x, tl.x + w0 + 40, 1.0);

    // The box's outline is thin and dashed: along its top edge, right of the
    // text, some columns show the selection colour and some do not.
    const QImage grab = part<PreviewCanvas>(a, "preview_canvas")->grab().toImage();
    int coloured = 0, plain = 0;
    for (int x = int(tl.x + w0 + 4); x < int(tl.x + w0 + 36); ++x) {
        bool blue = false;
        const Point p = shown(x, tl.y);
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = grab.pixelColor(widget_point({p.x, p.y + dy}));
            blue = blue || c.blue() > c.red() + 40;
        }
        (blue ? coloured : plain)++;
    }
    EXPECT_GT(coloured, 4);
    EXPECT_GT(plain, 4);
}

TEST_F(Canvas, RotateDragTurnsAboutTheStartCentre)
{
    a.add_textfield();
    const std::string id = selected_id();
    const LayoutObject* text = selected_object(a);
    struct Case {
        double y;       // where the text stands: at 12 its handle lies below it
        bool below;
        double dx, dy;  // pointer relative to the pivot, in display pixels
        double expected;
    };
    for (const Case& c : {Case{50, false, 0, -40, 0}, Case{50, false, 40, 0, 90}, Case{50, false, 0, 40, 180},
                          Case{50, false, -40, 0, 270}, Case{50, false, -40, -40, 315},
                          Case{12, true, 0, 40, 0}, Case{12, true, -40, 0, 90}, Case{12, true, 0, -40, 180},
                          Case{12, true, 40, 0, 270}, Case{12, true, -40, 40, 45}}) {
        SCOPED_TRACE(testing::Message() << c.y << " " << c.expected);
        change_selected(a, [&](LayoutObject& o) {
            set_object_rotation_keep_center(o, 0);
            o.y = c.y;
        });
        const DrawnBox b = box_of(id);
        const double cx = (b.x1 + b.x2) / 2.0;
        const double cy = (b.y1 + b.y2) / 2.0;
        const Point handle = handle_of(id, Handle::rotate);
        EXPECT_EQ(handle.y > shown(cx, cy).y, c.below);
        press(handle);
        EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::rotate);
        // The pointer lands on a whole display pixel near the wanted direction.
        const double px = std::floor(cx + c.dx);
        const double py = std::floor(cy + c.dy);
        const Point to = shown(px, py);
        move(to);
        // The object turns so that its handle's side faces the pointer.
        const double exact = c.below ? std::atan2(cx - px, py - cy) * 180 / M_PI
                                     : std::atan2(px - cx, cy - py) * 180 / M_PI;
        EXPECT_EQ(text->rotation, std::fmod(std::nearbyint(exact) + 360, 360));
        const double off = std::fmod(text->rotation.value() - c.expected + 360, 360);
        EXPECT_LE(std::min(off, 360 - off), 1.0);
        EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), QString::number(text->rotation.value()));
        EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), QString::number(text->rotation.value()));
        const DrawnBox turned = box_of(id);
        EXPECT_NEAR((turned.x1 + turned.x2) / 2.0, cx, 1.0);
        EXPECT_NEAR((turned.y1 + turned.y2) / 2.0, cy, 1.0);
        release(to);
    }
}

TEST_F(Canvas, HandlesOfASmallObjectStandOutsideItSoItStaysVisible)
{
    a.add_rectangle_object();
    const std::string id = selected_id();
    change_selected(a, [](LayoutObject& o) {
        o.width = 16;
        o.height = 16;
    });
    const DrawnBox b = box_of(id);
    const QImage grab = part<PreviewCanvas>(a, "preview_canvas")->grab().toImage();
    const QRgb blue = qRgb(0x28, 0x73, 0xB5);
    // The black square shows at each of its corners, just inside; the handle
    // squares lie beyond them, and a press there resizes.
    const std::pair<Handle, Point> corners[] = {{Handle::top_left, shown(b.x1 + 3, b.y1 + 3)},
                                                {Handle::top_right, shown(b.x2 - 3, b.y1 + 3)},
                                                {Handle::bottom_right, shown(b.x2 - 3, b.y2 - 3)},
                                                {Handle::bottom_left, shown(b.x1 + 3, b.y2 - 3)}};
    for (const auto& [handle, inside] : corners) {
        SCOPED_TRACE(static_cast<int>(handle));
        EXPECT_LT(qGray(grab.pixel(widget_point(inside))), 40);  // the object, not a handle
        EXPECT_EQ(grab.pixel(widget_point(handle_of(id, handle))), blue);
        press(handle_of(id, handle));
        EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::resize);
        release(handle_of(id, handle));
    }
    // The middle still moves it.
    press(centre_of(id));
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::move);
}

}  // namespace
}  // namespace lumeva::test
