// SPDX-License-Identifier: GPL-3.0-or-later
// The actions over several objects at once, as commands over the document.
#include "edit/group_commands.h"
#include "edit/object_editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

using Ids = std::vector<std::string>;

// Runs commands that act on several ids as one edit, and checks the drawn boxes, the stacking
// order and the selection they leave. fill builds a store from given records, selects some of them
// and resets the document with it; three is the common row of rectangles, and box reads back what
// an object covers when drawn. Resizing takes copies of the records as they stood when the gesture
// began and computes from those, not from the current store. Some lists also hold unknown ids,
// blank texts or kinds without the property being set, to show what a command leaves out.
LayoutObject rect(const std::string& id, int x, int y, int w, int h)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::rect;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.rotation = 0.0;
    o.fill = Colour::black;
    return o;
}

// No width or height is given, since the drawn box follows from words and font. Font size 20 and
// line spacing 8 are fixed so that a doubled group must show exactly 40 and 16.
LayoutObject text(const std::string& id, int x, int y, const std::string& words)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::text;
    o.x = x;
    o.y = y;
    o.text = words;
    o.font_size = 20;
    o.line_spacing = 8;
    o.rotation = 0.0;
    return o;
}

// The records added in turn (the last one front-most), a, b and c selected.
void fill(Document& d, std::vector<LayoutObject> records, const Ids& selected = {"a", "b", "c"})
{
    // The selection keeps the order of the given ids, and its last entry is the object that counts
    // as the selected one.
    ObjectStore s;
    for (LayoutObject& r : records) s.add_front(std::move(r));
    s.select_all_of(selected);
    d.reset(std::move(s));
}

// Three rectangles in a loose row: a at 10, b at 50, c at 200.
void three(Document& d)
{
    // As drawn, a covers 10…30 × 20…30, b 50…80 × 40…60 and c 200…210 × 5…45. Added in this order,
    // they stack c, b, a from the front.
    fill(d, {rect("a", 10, 20, 20, 10), rect("b", 50, 40, 30, 20), rect("c", 200, 5, 10, 40)});
}

// The id must exist and the object must draw something, as neither result is checked before it is
// dereferenced. Tests with a blank text read its record instead.
DrawnBox box(const Document& d, const char* id)
{
    return *drawn_box_of(*d.store().get_object(id));
}

}  // namespace

TEST(GroupCommands, EachIsOneNamedStepOverAllThatUndoRestores)
{
    struct Case {
        const char* step;
        std::function<bool(Document&)> run;
        std::function<bool(const Document&)> done;
    };
    const Ids abc = {"a", "b", "c"};
    // The numbers follow from the row in three. Moving the group's corner from 10, 5 to 0, 0
    // shifts each object by -10, -5, so b goes from 50 to 40. Centred on 110, the widths 20, 30
    // and 10 start at 100, 95 and 105; centred on 32.5, a's height of 10 would start at 27.5 and
    // becomes 27. Distributing leaves 200 - 60 = 140 pixels for two gaps of 70, so b starts at 30
    // + 70 = 100.
    const std::vector<Case> cases = {
        {"Verschieben", [&](Document& d) { return nudge_objects(d, abc, 10, -1); },
         [](const Document& d) { return box(d, "a").x1 == 20 && box(d, "b").y1 == 39 && box(d, "c").x1 == 210; }},
        {"Verschieben", [&](Document& d) { return move_group_to(d, abc, 0, 0); },
         [](const Document& d) { return box(d, "a").x1 == 0 && box(d, "c").y1 == 0 && box(d, "b").x1 == 40; }},
        {"Verschieben",
         [&](Document& d) {
             // The records are copied before the move, which is measured from these copies. Only
             // the objects in the list move: b is selected too but stays at 50.
             std::vector<LayoutObject> starts;
             for (const char* id : {"a", "c"}) starts.push_back(*d.store().get_object(id));
             return move_objects_from(d, starts, -5, 5, Gesture::single);
         },
         [](const Document& d) { return box(d, "a").x1 == 5 && box(d, "c").y1 == 10 && box(d, "b").x1 == 50; }},
        {"Drehen", [&](Document& d) { return turn_objects(d, abc, 90); },
         [](const Document& d) {
             // Each about its own centre: a's 20 × 10 box becomes 10 × 20 around (20, 25).
             return d.store().get_object("c")->rotation == 90 && box(d, "a") == DrawnBox{15, 15, 25, 35};
         }},
        {"Drehen", [&](Document& d) { return turn_objects_by(d, {"a", "b"}, -1); },
         [](const Document& d) {
             // Turning by an amount wraps around, so 0 - 1 is stored as 359 and not as -1.
             return d.store().get_object("a")->rotation == 359 && d.store().get_object("b")->rotation == 359 &&
                    d.store().get_object("c")->rotation == 0;
         }},
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::left); },
         [](const Document& d) { return box(d, "b").x1 == 10 && box(d, "c").x1 == 10; }},
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::right); },
         [](const Document& d) { return box(d, "a").x2 == 210 && box(d, "b").x2 == 210; }},
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::top); },
         [](const Document& d) { return box(d, "a").y1 == 5 && box(d, "b").y1 == 5; }},
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::bottom); },
         [](const Document& d) { return box(d, "a").y2 == 60 && box(d, "c").y2 == 60; }},
        // The group spans 10…210 and 5…60; a half pixel left over is dropped.
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::centre_horizontal); },
         [](const Document& d) { return box(d, "a").x1 == 100 && box(d, "b").x1 == 95 && box(d, "c").x1 == 105; }},
        {"Ausrichten", [&](Document& d) { return align_objects(d, abc, Placement::centre_vertical); },
         [](const Document& d) { return box(d, "a").y1 == 27 && box(d, "b").y1 == 22 && box(d, "c").y1 == 12; }},
        {"Verteilen", [&](Document& d) { return distribute_objects(d, abc, Axis::horizontal); },
         [](const Document& d) { return box(d, "b").x1 == 100 && box(d, "a").x1 == 10 && box(d, "c").x1 == 200; }},
        {"Ganz nach hinten", [](Document& d) { return restack_objects(d, {"c", "b"}, Restack::to_back); },
         [](const Document& d) { return d.store().object_order() == Ids{"a", "c", "b"}; }},
        {"Größe ändern",
         [](Document& d) {
             // The pointer doubles the width, 70 to 140, but leaves the height at 40. The scale is
             // still 2 both ways, as the shape is kept: b lies 40 right of and 20 below the
             // group's corner, and so lands at 10 + 80, 20 + 40.
             std::vector<LayoutObject> starts;
             for (const char* id : {"a", "b"}) starts.push_back(*d.store().get_object(id));
             // The group a + b spans 10…80 × 20…60; its bottom-right corner to 150 doubles it.
             return resize_objects(d, starts, Handle::bottom_right, 150, 60, Gesture::single);
         },
         [](const Document& d) {
             return box(d, "a") == DrawnBox{10, 20, 50, 40} && box(d, "b") == DrawnBox{90, 60, 150, 100};
         }},
        {"Duplizieren", [&](Document& d) { return duplicate_objects(d, {"a", "c"}).size() == 2; },
         [](const Document& d) {
             // From the front the order is now copy of c, c, b, copy of a, a. The selection
             // follows the ids as passed, so sel[0] is a's copy, which is shifted by 8 from 10 to
             // 18.
             const Ids& order = d.store().object_order();
             const Ids& sel = d.store().selection();
             // Each copy directly in front of its source, the copies selected.
             return order.size() == 5 && order[0] == sel[1] && order[1] == "c" && order[3] == sel[0] &&
                    order[4] == "a" && box(d, sel[0].c_str()).x1 == 18;
         }},
        {"Löschen", [&](Document& d) { return delete_objects(d, {"a", "b"}); },
         [](const Document& d) { return d.store().object_order() == Ids{"c"}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Document d;
        three(d);
        const ObjectStore before = d.store();
        ASSERT_TRUE(c.run(d));
        EXPECT_TRUE(c.done(d));
        EXPECT_EQ(d.undo_name(), c.step);
        ASSERT_TRUE(d.undo());
        EXPECT_FALSE(d.can_undo());  // one step for all of them
        EXPECT_EQ(d.store().objects(), before.objects());
        EXPECT_EQ(d.store().object_order(), before.object_order());
        // The selection is compared as well, because deleting and duplicating change it along with
        // the records.
        EXPECT_EQ(d.store().selection(), before.selection());
    }
}

// Unknown ids are dropped and the others keep the order given. A toggled object goes to the end of
// the selection and so becomes the selected one. Undo brings back the selection in force when the
// step was made, here all three, although b alone was selected afterwards.
TEST(GroupCommands, SelectingIsNoStepAndAStepKeepsTheSelectionOfItsTime)
{
    Document d;
    three(d);
    select_objects(d, {"c", "gone", "a"});
    EXPECT_EQ(d.store().selection(), (Ids{"c", "a"}));
    toggle_object_selected(d, "b");
    EXPECT_EQ(d.store().selected_object_id(), "b");
    select_all_objects(d);
    EXPECT_EQ(d.store().selection(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(d.store().selected_object_id(), "c");  // the front-most
    EXPECT_FALSE(d.can_undo());

    nudge_objects(d, d.store().selection(), 1, 0);
    select_objects(d, {"b"});
    d.undo();
    EXPECT_EQ(d.store().selection(), (Ids{"a", "b", "c"}));
}

TEST(GroupCommands, RestackKeepsTheSelectedInTheirOwnOrder)
{
    // The moved objects keep their stacking order however the ids are listed: {"d", "b"} still
    // ends as b, d at the back. One step forward passes a neighbour that is not selected, so c and
    // d side by side pass b together, while a and b at the front have nothing to pass.
    struct Case {
        Restack restack;
        Ids selected;
        Ids order;  // front first; empty: nothing changes
    };
    // Added e … a, so the order is a b c d e with a in front.
    const std::vector<Case> cases = {
        {Restack::to_front, {"b", "d"}, {"b", "d", "a", "c", "e"}},
        {Restack::to_back, {"d", "b"}, {"a", "c", "e", "b", "d"}},
        {Restack::forward, {"b", "d"}, {"b", "a", "d", "c", "e"}},
        {Restack::backward, {"b", "d"}, {"a", "c", "b", "e", "d"}},
        {Restack::forward, {"a", "b"}, {}},   // already in front
        {Restack::backward, {"d", "e"}, {}},  // already at the back
        {Restack::forward, {"c", "d"}, {"a", "c", "d", "b", "e"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.selected));
        Document d;
        fill(d, {rect("e", 0, 0, 5, 5), rect("d", 0, 0, 5, 5), rect("c", 0, 0, 5, 5), rect("b", 0, 0, 5, 5),
                 rect("a", 0, 0, 5, 5)});
        ASSERT_EQ(d.store().object_order(), (Ids{"a", "b", "c", "d", "e"}));
        // An empty expected order stands for a call that must return false and leave the stack as
        // it was.
        EXPECT_EQ(restack_objects(d, c.selected, c.restack), !c.order.empty());
        const Ids unchanged = {"a", "b", "c", "d", "e"};
        EXPECT_EQ(d.store().object_order(), c.order.empty() ? unchanged : c.order);
    }
}

TEST(GroupCommands, DistributeMakesEqualGapsBetweenTheOutermost)
{
    // Objects are taken in the order of their middles along the axis, not in the order of ids or
    // layers. Across, the middles are 5, 30, 70 and 128.5 for a, c, b and d. The two outermost
    // stay where they are and only those between them move.
    Document d;
    // Out of order in the layout; by their middles: a, c, b, d.
    fill(d, {rect("a", 0, 0, 10, 10), rect("b", 60, 50, 20, 10), rect("c", 15, 20, 30, 10), rect("d", 120, 90, 17, 30)},
         {"a", "b", "c", "d"});
    const Ids all = {"a", "b", "c", "d"};
    ASSERT_TRUE(distribute_objects(d, all, Axis::horizontal));
    // 0…137 holds 77 pixels of boxes: three gaps of 20.
    EXPECT_EQ(box(d, "a").x1, 0);
    // a ends at 10, so c starts at 10 + 20 = 30 and ends at 60; b then starts at 80 and ends at
    // 100, which leaves the same gap of 20 before d at 120.
    EXPECT_EQ(box(d, "c").x1, 30);
    EXPECT_EQ(box(d, "b").x1, 80);
    EXPECT_EQ(box(d, "d").x1, 120);
    EXPECT_EQ(box(d, "b").y1, 50);  // across only

    ASSERT_TRUE(distribute_objects(d, all, Axis::vertical));
    // 0…120 holds 60 pixels: gaps of 20, in the order a, c, b, d from the top.
    EXPECT_EQ(box(d, "c").y1, 30);
    EXPECT_EQ(box(d, "b").y1, 60);
    EXPECT_EQ(box(d, "d").y1, 90);
    // Spaced already: nothing to do, no step.
    d.end_merge();
    EXPECT_FALSE(distribute_objects(d, all, Axis::vertical));
    // Two are no row to space.
    EXPECT_FALSE(distribute_objects(d, {"a", "d"}, Axis::horizontal));
}

TEST(GroupCommands, OneAlignsToTheTagAndWhatDrawsNothingStays)
{
    Document d;
    fill(d, {rect("a", 10, 20, 20, 10), rect("b", 50, 40, 30, 20), text("c", 70, 70, "  ")});
    // One alone goes to the display's edge, as the single command does.
    ASSERT_TRUE(align_objects(d, {"b", "gone"}, Placement::right));
    // With the unknown id dropped, b is the only one left. Aligned to its own box it would not
    // move at all, so the display's right edge at 296 is used.
    EXPECT_EQ(box(d, "b").x2, 296);
    // A blank text takes no part: a and b align to each other, it stays.
    ASSERT_TRUE(align_objects(d, {"a", "b", "c"}, Placement::left));
    EXPECT_EQ(box(d, "b").x1, 10);
    EXPECT_EQ(d.store().get_object("c")->x, 70);
    // Moving the group moves it too.
    ASSERT_TRUE(nudge_objects(d, {"a", "b", "c"}, 0, 3));
    EXPECT_EQ(d.store().get_object("c")->y, 73);
}

// Each motion is computed from the same start copies. The second pointer position asks for twice
// the starting width and gets exactly that, whatever the first motion did; scaling the current
// records instead would overshoot. Calls without a gesture argument merge like a drag, so a single
// undo takes back both.
TEST(GroupCommands, GroupResizeScalesPlacesAndSizesAndMergesADrag)
{
    Document d;
    fill(d, {rect("a", 10, 10, 20, 20), text("t", 60, 10, "Hallo")}, {"a", "t"});
    const std::vector<LayoutObject> starts = {*d.store().get_object("a"), *d.store().get_object("t")};
    const DrawnBox start_group = *group_box(d.store(), {"a", "t"});
    d.end_merge();
    // The top-left corner dragged up and left: the bottom-right one stays.
    ASSERT_TRUE(resize_objects(d, starts, Handle::top_left, start_group.x1 - 5, start_group.y1 - 5));
    ASSERT_TRUE(resize_objects(d, starts, Handle::top_left, start_group.x2 - (start_group.x2 - start_group.x1) * 2,
                               start_group.y1));
    const DrawnBox grown = *group_box(d.store(), {"a", "t"});
    // The corner opposite the dragged one is the fixed point. The checks on the group box allow a
    // pixel or two, as the drawn size of a text need not scale exactly with its font.
    EXPECT_NEAR(grown.x2, start_group.x2, 1);
    EXPECT_NEAR(grown.y2, start_group.y2, 1);
    EXPECT_EQ(d.store().get_object("t")->font_size, 40);  // twice the size
    EXPECT_EQ(d.store().get_object("t")->line_spacing, 16);
    EXPECT_EQ(d.store().get_object("a")->width, 40);
    EXPECT_EQ(d.store().get_object("a")->height, 40);
    EXPECT_NEAR(grown.x2 - grown.x1, 2 * (start_group.x2 - start_group.x1), 2);
    // Both motions are one step.
    d.undo();
    EXPECT_FALSE(d.can_undo());
    EXPECT_EQ(d.store().get_object("t")->font_size, 20);

    // The rotate handle is no corner of a group.
    EXPECT_FALSE(resize_objects(d, starts, Handle::rotate, 0, 0));
}

// A fixed box has its own stored size, which must grow together with the font, or the text would
// no longer fit it the same way. Pulling the corner to twice the group's width takes 60 × 30 to
// 120 × 60 and the font from 20 to 40.
TEST(GroupCommands, GroupResizeScalesAFixedBoxWithItsFont)
{
    Document d;
    LayoutObject boxed = text("t", 60, 10, "Preis");
    boxed.box_width = 60;
    boxed.box_height = 30;
    fill(d, {rect("a", 10, 10, 20, 20), boxed}, {"a", "t"});
    const std::vector<LayoutObject> starts = {*d.store().get_object("a"), *d.store().get_object("t")};
    const DrawnBox start_group = *group_box(d.store(), {"a", "t"});
    ASSERT_TRUE(resize_objects(d, starts, Handle::bottom_right, start_group.x1 + 2 * (start_group.x2 - start_group.x1),
                               start_group.y2));
    const LayoutObject& t = *d.store().get_object("t");
    EXPECT_EQ(t.box_width, 120);
    EXPECT_EQ(t.box_height, 60);
    EXPECT_EQ(t.font_size, 40);
}

// A property set on a mixed selection reaches only the kinds that have it, and the others keep it
// absent. The command counts as a change when at least one object takes the value.
TEST(GroupCommands, SharedPropertiesChangeTheKindsThatHaveThem)
{
    Document d;
    LayoutObject qr;
    qr.id = "q";
    qr.type = ObjectKind::qr;
    qr.content = "abc";
    fill(d, {rect("a", 0, 0, 10, 10), text("t", 20, 0, "Hallo"), qr}, {"a", "t", "q"});
    const Ids all = {"a", "t", "q"};
    ASSERT_TRUE(set_objects_background(d, all, Colour::black));
    EXPECT_EQ(d.store().get_object("t")->background, Colour::black);
    EXPECT_EQ(d.store().get_object("q")->background, Colour::black);
    EXPECT_EQ(d.store().get_object("a")->background, std::nullopt);
    ASSERT_TRUE(set_objects_invert(d, all, true));
    EXPECT_EQ(d.store().get_object("q")->invert, true);
    EXPECT_EQ(d.store().get_object("t")->invert, std::nullopt);
    EXPECT_FALSE(set_objects_invert(d, {"a", "t"}, true));  // neither has it
    d.undo();
    d.undo();
    // Two undos empty the history, so the refused invert on the rectangle and the text left no
    // step behind.
    EXPECT_FALSE(d.can_undo());
}
