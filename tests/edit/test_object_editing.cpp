// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/handle_hit.h"
#include "edit/object_editing.h"
#include "render/object_problem.h"
#include "render/render_object.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumeva;

namespace {
// Checks the geometry behind selecting, turning, resizing, aligning and restacking layout objects
// against positions worked out by hand on a display of 296 by 128 pixels. The selection and resize
// tests build an object, take the box it covers and hand both to the call under test. Where the
// position matters, the edited object's box is taken again, so the checks cover what is drawn as
// well as the stored fields. Resizing works from the object and box as they were when the drag
// began, so those tests keep a start object beside the copy being edited.
LayoutObject rect(double x, double y, double w, double h, double rotation = 0)
{
    LayoutObject o;
    o.id = "rect0001";
    o.type = ObjectKind::rect;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.rotation = rotation;
    o.fill = Colour::black;
    return o;
}

// Needs an object that draws something, because the render result is dereferenced directly. The
// tests with a blank image or an oversized QR code therefore do without it.
DrawnBox box_of(const LayoutObject& o)
{
    return render_object(o)->box;
}
}  // namespace

TEST(SelectionGeometry, OutlineHandlesAndCentreFollowTheTurn)
{
    const LayoutObject r = rect(10, 30, 120, 60);
    const DrawnBox b = box_of(r);
    const auto g = get_selection_geometry_for(&r, &b);
    ASSERT_TRUE(g);
    EXPECT_DOUBLE_EQ(g->center.x, 70);
    EXPECT_DOUBLE_EQ(g->center.y, 60);
    EXPECT_DOUBLE_EQ(g->corner(Handle::top_left).x, 10);
    EXPECT_DOUBLE_EQ(g->corner(Handle::bottom_right).y, 90);
    EXPECT_DOUBLE_EQ(g->rotate.x, 70);
    // The handle sits 14 display pixels beyond the middle of the top edge, here 30 - 14 = 16.
    EXPECT_DOUBLE_EQ(g->rotate.y, 30 - 14);
    EXPECT_FALSE(g->rotate_below);
    // Preview coordinates are display coordinates scaled by 380/296 across and 165/128 down. Index
    // 2 is the bottom-right corner, whose display x is 10 + 120 = 130.
    EXPECT_NEAR(g->corners_preview[2].x, 130 * 380.0 / 296, 1e-9);

    // Turned by 90, the 120 by 60 rectangle covers a box 60 wide and 120 high, so its centre is
    // (30, 60) and not (60, 30).
    LayoutObject turned = rect(0, 0, 120, 60, 90);
    const DrawnBox tb = box_of(turned);
    const auto tg = get_selection_geometry_for(&turned, &tb);
    // Turned clockwise by 90: the top-left corner moves to the top right.
    EXPECT_NEAR(tg->corner(Handle::top_left).x, 60, 1e-9);
    EXPECT_NEAR(tg->corner(Handle::top_left).y, 0, 1e-9);
    // Half the unturned height (30) plus the gap of 14 now points right from the centre at x = 30,
    // giving 74.
    EXPECT_NEAR(tg->rotate.x, 30 + 30 + 14, 1e-9);  // to the right of the centre
    EXPECT_NEAR(tg->rotate.y, 60, 1e-9);

    EXPECT_FALSE(get_selection_geometry_for(nullptr, &b));
    EXPECT_FALSE(get_selection_geometry_for(&r, nullptr));
}

TEST(SelectionGeometry, RotateHandleMovesBelowWhereItWouldLeaveThePreview)
{
    struct Case {
        const char* name;
        LayoutObject obj;
        bool below;
        double handle_y;  // display pixels
    };
    // The rows at y 18 and 17 pin the switch: a handle centre at 4 stays above, one at 3 goes
    // below. For the object as tall as the display neither -14 nor 142 fits, so the handle moves
    // inside, 14 short of the bottom edge. Turned by 180, the object's own top edge is at y 120
    // and the handle would land at 134, so it uses the opposite edge at 60 and ends at 46. When no
    // place fits, it keeps the default one above.
    const Case cases[] = {
        {"room above", rect(50, 20, 100, 40), false, 20 - 14},
        {"circle just inside", rect(50, 18, 100, 40), false, 18 - 14},
        {"circle crosses the top", rect(50, 17, 100, 40), true, 17 + 40 + 14},
        {"at the top edge", rect(50, 0, 100, 40), true, 40 + 14},
        {"as tall as the display", rect(0, 0, 80, 128), true, 128 - 14},
        {"turned half round near the bottom", rect(50, 60, 100, 60, 180), true, 90 - 30 - 14},
        {"too big for any place", rect(-20, -20, 336, 168), false, -20 - 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawnBox b = box_of(c.obj);
        const auto g = *get_selection_geometry_for(&c.obj, &b);
        EXPECT_EQ(g.rotate_below, c.below);
        EXPECT_NEAR(g.rotate.y, c.handle_y, 1e-9);
        EXPECT_NEAR(g.rotate.x, g.center.x, 1e-9);
        // Wherever the handle ended up, the hit test must find it there, so drawing and picking
        // cannot drift apart.
        EXPECT_EQ(handle_at(g, g.rotate_preview.x, g.rotate_preview.y), Handle::rotate);
    }
}

TEST(SelectionGeometry, HandleTestIsInclusiveAndTakesTheFirstInOrder)
{
    const LayoutObject r = rect(100, 50, 120, 60);
    const DrawnBox b = box_of(r);
    const auto g = *get_selection_geometry_for(&r, &b);
    const Point br = g.corners_preview[2];
    // Off by 8 on both axes still hits, so the reach is a square of 8 preview pixels each way and
    // not a circle, where the distance would be about 11.3.
    EXPECT_EQ(handle_at(g, br.x + 8, br.y - 8), Handle::bottom_right);
    EXPECT_FALSE(handle_at(g, br.x + 8.01, br.y));
    EXPECT_EQ(handle_at(g, g.rotate_preview.x, g.rotate_preview.y + 3), Handle::rotate);

    // All four corners of a 2 by 2 object lie within reach of its centre, so the result depends on
    // the test order alone, and top_left comes first.
    const LayoutObject tiny = rect(10, 10, 2, 2);
    const DrawnBox tb = box_of(tiny);
    const auto tg = *get_selection_geometry_for(&tiny, &tb);
    EXPECT_EQ(handle_at(tg, tg.center.x * 380.0 / 296, tg.center.y * 165.0 / 128), Handle::top_left);
}

TEST(ObjectEditing, RotateDragAngleConvention)
{
    // The first pair is the pivot and the second the pointer. Straight up is 0 and angles grow
    // clockwise, with y running downwards.
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 50, 10), 0);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 90, 50), 90);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 50, 90), 180);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 10, 50), 270);
    // With the handle below, the pointer below the pivot keeps the object upright
    // and the object follows it round clockwise: to the left is a quarter turn.
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 50, 90, true), 0);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 10, 50, true), 90);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 50, 10, true), 180);
    EXPECT_DOUBLE_EQ(rotate_drag_angle(50, 50, 90, 50, true), 270);
    LayoutObject r = rect(10, 10, 20, 20);
    // The angle is rounded before it is wrapped: 359.6 becomes 360 and then 0, so 360 is never
    // stored here.
    set_object_rotation_keep_center_at(r, 359.6, 20, 20);
    EXPECT_EQ(r.rotation, 0);
}

TEST(ObjectEditing, KeepCentreRotationKeepsTheDrawnBoxCentred)
{
    LayoutObject r = rect(10, 5, 120, 60);
    set_object_rotation_keep_center(r, 90);
    EXPECT_EQ(r.rotation, 90);
    // The centre is (70, 35) and the turned box is 60 by 120, so x = 70 - 30 = 40 and y = 35 - 60
    // = -25. Positions off the display are allowed.
    EXPECT_EQ(r.x, 40);
    EXPECT_EQ(r.y, -25);

    // One degree left of 0 is 359; the centre stays within half a pixel.
    LayoutObject s = rect(50, 30, 41, 17);
    // The box is taken before the turn, since the call changes the position along with the angle.
    const DrawnBox before = box_of(s);
    set_object_rotation_keep_center(s, s.rotation.value_or(0) - 1);
    EXPECT_EQ(s.rotation, 359);
    const DrawnBox after = box_of(s);
    EXPECT_LE(std::fabs((after.x1 + after.x2) / 2.0 - (before.x1 + before.x2) / 2.0), 0.5);
    EXPECT_LE(std::fabs((after.y1 + after.y2) / 2.0 - (before.y1 + before.y2) / 2.0), 0.5);
    set_object_rotation_keep_center(s, 360);
    EXPECT_EQ(s.rotation, 0);

    // Something that draws nothing only turns.
    LayoutObject blank;
    blank.type = ObjectKind::image;
    blank.x = 7;
    set_object_rotation_keep_center(blank, -90);
    EXPECT_EQ(blank.rotation, 270);
    EXPECT_EQ(blank.x, 7);
}

TEST(ObjectEditing, CornerResizeKeepsTheOppositeCornerAndNeverMirrors)
{
    const LayoutObject start = rect(0, 0, 100, 50);
    const DrawnBox start_box = box_of(start);
    LayoutObject r = start;
    // The pointer position becomes the new corner. Size is measured from the fixed corner of the
    // start box, so r can be reused for the next call without carrying over its earlier size.
    ASSERT_TRUE(resize_object_from_start(r, start, start_box, Handle::bottom_right, 150, 100));
    EXPECT_EQ(r.width, 150);
    EXPECT_EQ(r.height, 100);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);

    // Crossing the fixed corner grows the object again instead of mirroring it.
    ASSERT_TRUE(resize_object_from_start(r, start, start_box, Handle::bottom_right, -150, -100));
    EXPECT_EQ(r.width, 150);
    EXPECT_EQ(r.height, 100);

    // Limits: at least 12 per axis before the type rule, rectangles at least 4.
    ASSERT_TRUE(resize_object_from_start(r, start, start_box, Handle::bottom_right, 1, 1));
    EXPECT_EQ(r.width, 12);
    EXPECT_EQ(r.height, 12);

    // Dragging the top-left corner keeps the bottom-right one.
    ASSERT_TRUE(resize_object_from_start(r, start, start_box, Handle::top_left, 40, 20));
    // The fixed corner is (100, 50), so the pointer at (40, 20) leaves 100 - 40 = 60 by 50 - 20 =
    // 30.
    EXPECT_EQ(r.width, 60);
    EXPECT_EQ(r.height, 30);
    EXPECT_EQ(box_of(r).x2, 100);
    EXPECT_EQ(box_of(r).y2, 50);
}

TEST(ObjectEditing, CornerResizeOfATurnedObjectKeepsTheFixedCornerWithinAPixel)
{
    const LayoutObject start = rect(60, 20, 80, 40, 30);
    const DrawnBox start_box = box_of(start);
    // Taken from the start object, because the turned corner is not a corner of the drawn box and
    // has to come from the selection geometry. The same lookup after the resize makes the two
    // points comparable.
    const Point fixed = get_selection_geometry_for(&start, &start_box)->corner(Handle::top_left);
    LayoutObject r = start;
    ASSERT_TRUE(resize_object_from_start(r, start, start_box, Handle::bottom_right, 200, 110));
    const DrawnBox b = box_of(r);
    const Point after = get_selection_geometry_for(&r, &b)->corner(Handle::top_left);
    EXPECT_LE(std::fabs(after.x - fixed.x), 1.0);
    EXPECT_LE(std::fabs(after.y - fixed.y), 1.0);
    EXPECT_EQ(r.rotation, 30);
}

TEST(ObjectEditing, AlignAndCentreActOnTheDrawnBox)
{
    LayoutObject wide = rect(5, 5, 300, 20);
    EXPECT_TRUE(align_right(wide));
    // Flush right would be 296 - 300 = -4, but an object wider than the display stops at 0.
    EXPECT_EQ(wide.x, 0);
    LayoutObject r = rect(5, 5, 51, 20);
    EXPECT_TRUE(center_horizontal(r));
    // (296 - 51) / 2 is 122.5, and the half pixel is dropped.
    EXPECT_EQ(r.x, 122);
    EXPECT_TRUE(center_vertical(r));
    EXPECT_EQ(r.y, 54);
    EXPECT_TRUE(align_bottom(r));
    EXPECT_EQ(r.y, 108);
    align_left(r);
    align_top(r);
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);

    LayoutObject qr;
    qr.type = ObjectKind::qr;
    align_left(qr);
    align_top(qr);
    // The drawn box of a QR code starts 2 right of x and 2 above y, so touching the edges takes x
    // = -2 and y = 2. A barcode starts 2 below its y, hence -2 further down.
    EXPECT_EQ(qr.x, -2);
    EXPECT_EQ(qr.y, 2);
    LayoutObject bar;
    bar.type = ObjectKind::barcode;
    align_top(bar);
    EXPECT_EQ(bar.y, -2);

    LayoutObject blank;
    blank.type = ObjectKind::image;
    blank.x = 3;
    // With no drawn box there is nothing to align, so the call reports false and leaves the
    // position alone. Nudging needs no box and still moves the object.
    EXPECT_FALSE(align_right(blank));
    EXPECT_FALSE(center_horizontal(blank));
    EXPECT_EQ(blank.x, 3);
    nudge(blank, -5, 2);
    EXPECT_EQ(blank.x, -2);
    EXPECT_EQ(blank.y, 2);
}

TEST(ObjectEditing, AnObjectThatCannotBeDrawnIsPlacedByItsPlaceholderBox)
{
    // A QR code beyond any capacity: its dashed box of 80 × 40 is what the user
    // moves, aligns, turns and sizes.
    LayoutObject qr;
    qr.type = ObjectKind::qr;
    qr.x = 10;
    qr.y = 10;
    qr.width = 80;
    qr.height = 40;
    qr.content = std::string(4000, 'a');
    EXPECT_TRUE(align_right(qr));
    // The box starts 2 right of x, so x is 2 less than the box's left edge at 216.
    EXPECT_EQ(qr.x, 296 - 80 - 2);
    EXPECT_TRUE(center_vertical(qr));
    EXPECT_EQ(qr.y, (128 - 40) / 2 + 2);

    qr.x = 100;
    qr.y = 50;  // box (102, 48)–(182, 88), centre (142, 68)
    set_object_rotation_keep_center(qr, 90);
    EXPECT_EQ(qr.rotation, 90);
    EXPECT_EQ(qr.x, 142 - 2 - 20);  // the turned box is 40 wide
    EXPECT_EQ(qr.y, 68 + 2 - 40);

    // Dragging the top-left corner keeps the bottom-right one of the dashed box.
    qr.rotation = 0;
    qr.x = 20;
    qr.y = 20;
    // Copied only after the angle and position are reset, so that the start box matches the object
    // the drag begins with.
    const LayoutObject start = qr;
    const DrawnBox start_box = placeholder_box(start);
    ASSERT_EQ(start_box, (DrawnBox{22, 18, 102, 58}));
    ASSERT_TRUE(resize_object_from_start(qr, start, start_box, Handle::top_left, 52, 28));
    EXPECT_EQ(qr.width, qr.height);  // a QR code stays square
    EXPECT_EQ(placeholder_box(qr).x2, 102);
    EXPECT_EQ(placeholder_box(qr).y2, 58);
}

TEST(ObjectEditing, LayerOrderCommandsReportWhetherToRedraw)
{
    ObjectStore s;
    // Each object is added in front of the earlier ones, so adding c, b, a gives the order a, b,
    // c, front first.
    for (const char* id : {"c", "b", "a"}) {
        LayoutObject o = rect(0, 0, 1, 1);
        o.id = id;
        s.add_front(o);
    }
    ASSERT_EQ(s.object_order(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(s.move_forward("a"));
    EXPECT_FALSE(s.move_backward("c"));
    EXPECT_TRUE(s.bring_to_front("a"));  // already in front: redraws without change
    EXPECT_TRUE(s.move_backward("a"));
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(s.send_to_back("b"));
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{"a", "c", "b"}));
    EXPECT_TRUE(s.move_forward("b"));
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{"a", "b", "c"}));
    // An unknown id changes nothing and asks for no redraw.
    EXPECT_FALSE(s.bring_to_front("zz"));
}

TEST(ObjectEditing, EntryTexts)
{
    // A rotation may be any finite number and is rounded with halves going to the even neighbour
    // (12.5 to 12, 13.5 to 14), but it is not wrapped, so 450 stays 450. A whole number must be
    // written as one: even 1e2 is refused.
    struct Case { const char* text; std::optional<int> rotation; std::optional<int> whole; };
    const Case cases[] = {
        {"450", 450, 450}, {"-90", -90, -90}, {"12.5", 12, std::nullopt}, {"13.5", 14, std::nullopt},
        {" 7 ", 7, 7}, {"+3", 3, 3}, {"1e2", 100, std::nullopt}, {"abc", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt}, {"inf", std::nullopt, std::nullopt}, {"-", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse_rotation_text(c.text), c.rotation) << c.text;
        EXPECT_EQ(parse_whole_number_text(c.text), c.whole) << c.text;
    }
}

TEST(ObjectEditing, CornerResizeOfATextWithAFixedBoxSizesTheBoxNotTheFont)
{
    LayoutObject start;
    start.type = ObjectKind::text;
    start.text = "Bio-Vollkornbrot";
    start.font_size = 22;
    start.line_spacing = 8;
    start.x = 20;
    start.y = 10;
    start.box_width = 100;
    start.box_height = 40;
    start.fit = TextFit::shrink;
    const DrawnBox start_box = box_of(start);
    // The box is the fixed 100 by 40 area from (20, 10), not the extent of the letters.
    EXPECT_EQ(start_box, (DrawnBox{20, 10, 120, 50}));
    LayoutObject t = start;
    ASSERT_TRUE(resize_object_from_start(t, start, start_box, Handle::bottom_right, 180, 70));
    EXPECT_EQ(t.box_width, 160);
    EXPECT_EQ(t.box_height, 60);
    EXPECT_EQ(t.font_size, 22);
    EXPECT_EQ(t.line_spacing, 8);
    EXPECT_EQ(box_of(t), (DrawnBox{20, 10, 180, 70}));
    // The top-left corner keeps the bottom-right one, and the same limits hold.
    ASSERT_TRUE(resize_object_from_start(t, start, start_box, Handle::top_left, 115, 45));
    // The pointer is only 5 away from the fixed corner (120, 50) on each axis, so both sides are
    // raised to 12.
    EXPECT_EQ(t.box_width, 12);
    EXPECT_EQ(t.box_height, 12);
    EXPECT_EQ(box_of(t).x2, 120);
    EXPECT_EQ(box_of(t).y2, 50);
    // Turned, the corner across from the dragged one stays within a pixel.
    start.rotation = 30;
    // The box must be taken again after the angle changes, because the earlier one belongs to the
    // unturned text.
    const DrawnBox turned_box = box_of(start);
    const Point fixed = get_selection_geometry_for(&start, &turned_box)->corner(Handle::top_left);
    t = start;
    ASSERT_TRUE(resize_object_from_start(t, start, turned_box, Handle::bottom_right, 200, 110));
    const DrawnBox b = box_of(t);
    const Point after = get_selection_geometry_for(&t, &b)->corner(Handle::top_left);
    EXPECT_LE(std::fabs(after.x - fixed.x), 1.0);
    EXPECT_LE(std::fabs(after.y - fixed.y), 1.0);
    EXPECT_GT(t.box_width, 100);
    EXPECT_EQ(t.font_size, 22);
}
