// SPDX-License-Identifier: GPL-3.0-or-later
// Several objects at once: selecting them with the mouse and the keys, moving,
// resizing, arranging and changing them together through the real widgets.
#include "app_fixture.h"

#include "app/entries.h"
#include "app/preview_canvas.h"
#include "edit/handle_hit.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <cmath>

namespace lumeva::test {
namespace {

using Ids = std::vector<std::string>;

LayoutObject record(const std::string& id, ObjectKind kind, int x, int y, int w, int h)
{
    LayoutObject o;
    o.id = id;
    o.type = kind;
    o.x = x;
    o.y = y;
    if (kind != ObjectKind::text) {
        o.width = w;
        o.height = h;
    }
    o.rotation = 0.0;
    switch (kind) {
    case ObjectKind::rect: o.fill = Colour::black; break;
    case ObjectKind::text:
        o.text = "Preis";
        o.font_size = 20;
        o.line_spacing = 8;
        break;
    case ObjectKind::qr: o.content = "abc"; break;
    case ObjectKind::barcode:
        o.content = "12345678";
        o.barcode_type = BarcodeType::code128;
        break;
    case ObjectKind::image: break;
    }
    return o;
}

struct MultiSelect : ShownWindow {
    PreviewCanvas* canvas() { return part<PreviewCanvas>(a, "preview_canvas"); }

    // Three rectangles away from the display's middle lines and from each
    // other's: a 10..40 × 10..30, b 100..140 × 30..50, c 200..220 × 60..90.
    void three()
    {
        layout({record("a", ObjectKind::rect, 10, 10, 30, 20), record("b", ObjectKind::rect, 100, 30, 40, 20),
                record("c", ObjectKind::rect, 200, 60, 20, 30)});
    }
    void layout(std::vector<LayoutObject> records)
    {
        change_layout(a, [&](ObjectStore& s) {
            s.clear();
            for (LayoutObject& r : records) s.add_front(std::move(r));
        });
        QApplication::processEvents();
    }
    // The widget point over the middle of display pixel (x, y).
    QPoint at(int x, int y)
    {
        const Point p = a.preview().zoom().to_preview({x + 0.5, y + 0.5});
        return QPoint(static_cast<int>(std::floor(p.x)) + PreviewCanvas::BORDER,
                      static_cast<int>(std::floor(p.y)) + PreviewCanvas::BORDER);
    }
    QPoint on_canvas(Point p)
    {
        return QPoint(static_cast<int>(std::lround(p.x)) + PreviewCanvas::BORDER,
                      static_cast<int>(std::lround(p.y)) + PreviewCanvas::BORDER);
    }
    void click_at(QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, keys, p);
    }
    // A motion with the left button held and the given keys.
    void move(QPoint p, Qt::KeyboardModifiers keys = {})
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), canvas()->mapToGlobal(QPointF(p)), Qt::NoButton, Qt::LeftButton,
                      keys);
        QApplication::sendEvent(canvas(), &e);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers press_keys = {}, Qt::KeyboardModifiers move_keys = {})
    {
        QTest::mousePress(canvas(), Qt::LeftButton, press_keys, from);
        move(to, move_keys);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }
    Ids selection() const { return a.document().store().selection(); }
    DrawnBox box(const std::string& id) const
    {
        const DrawnBox* b = a.preview().boxes().find(id);
        EXPECT_NE(b, nullptr) << id;
        return b ? *b : DrawnBox{};
    }
    bool shown(const char* frame) { return part<QWidget>(a, frame)->isVisibleTo(&a); }
    QString count_text() { return part<QLabel>(a, "group_count_label")->text(); }
};

TEST_F(MultiSelect, ShiftAndCtrlClickToggleAndThePanelShowsTheGroup)
{
    three();
    click_at(at(20, 20));
    EXPECT_EQ(selection(), (Ids{"a"}));
    EXPECT_TRUE(shown("rect_only_frame"));
    EXPECT_FALSE(shown("group_frame"));

    click_at(at(110, 40), Qt::ShiftModifier);
    EXPECT_EQ(selection(), (Ids{"a", "b"}));
    EXPECT_TRUE(shown("group_frame"));
    EXPECT_FALSE(shown("rect_only_frame"));
    EXPECT_EQ(count_text(), "2 Objekte ausgewählt");

    click_at(at(210, 70), Qt::ControlModifier);
    EXPECT_EQ(count_text(), "3 Objekte ausgewählt");
    // The outline is the group's box, without a rotate handle.
    const auto g = a.preview().group_geometry();
    ASSERT_TRUE(g.has_value());
    EXPECT_FALSE(g->turnable);
    EXPECT_EQ(g->corners[0].x, 10);
    EXPECT_EQ(g->corners[2].y, 90);
    EXPECT_TRUE(canvas()->has_overlay());

    // A double click toggles at each of its presses, not once more for the
    // double click itself.
    QTest::mouseDClick(canvas(), Qt::LeftButton, Qt::ControlModifier, at(210, 70));
    EXPECT_EQ(selection(), (Ids{"a", "b", "c"}));
    // Taken out again: the one selected before is the primary.
    click_at(at(210, 70), Qt::ControlModifier);
    EXPECT_EQ(selection(), (Ids{"a", "b"}));
    EXPECT_EQ(a.document().store().selected_object_id(), "b");

    // A plain click on one of them, without moving, selects it alone.
    click_at(at(20, 20));
    EXPECT_EQ(selection(), (Ids{"a"}));
    EXPECT_TRUE(shown("rect_only_frame"));
    EXPECT_FALSE(shown("group_frame"));
}

TEST_F(MultiSelect, RubberBandSelectsWhatItTouches)
{
    three();
    click_at(at(20, 20));
    // Touching b and c (not a, which ends above the band).
    QTest::mousePress(canvas(), Qt::LeftButton, {}, at(5, 120));
    move(at(205, 40));
    EXPECT_TRUE(a.preview().band().has_value());
    EXPECT_EQ(selection(), (Ids{"b", "c"}));  // already while dragging
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(205, 40));
    EXPECT_FALSE(a.preview().band().has_value());
    EXPECT_EQ(selection(), (Ids{"b", "c"}));

    // With Ctrl it adds to what was selected.
    drag(at(50, 2), at(12, 12), Qt::ControlModifier);
    EXPECT_EQ(selection(), (Ids{"b", "c", "a"}));

    // A click on empty canvas, or a wobble of a pixel, keeps the selection.
    click_at(at(60, 100));
    drag(at(60, 100), at(61, 100));
    EXPECT_EQ(selection(), (Ids{"b", "c", "a"}));
    // A band over nothing selects nothing.
    drag(at(250, 5), at(280, 20));
    EXPECT_TRUE(selection().empty());
    EXPECT_FALSE(shown("editor_area"));
}

TEST_F(MultiSelect, CtrlASelectsAllAndEscapeClears)
{
    three();
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), (Ids{"a", "b", "c"}));
    EXPECT_EQ(a.document().store().selected_object_id(), "c");  // the front-most
    QTest::keyClick(&a, Qt::Key_Escape);
    EXPECT_TRUE(selection().empty());
    // In an entry Ctrl+A selects its text, not the objects.
    click_at(at(20, 20));
    auto* entry = part<NumberEntry>(a, "rect_stroke_entry");
    entry->setFocus();
    QTest::keyClick(entry, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(selection(), (Ids{"a"}));
}

TEST_F(MultiSelect, DragMovesAllAsOneStepAndSnapsTheGroupsBox)
{
    three();
    select_all_objects(a.document());
    const std::string before = a.document().undo_name();
    // Held at b, moved 7 right and 5 down, freely (Alt).
    drag(at(110, 40), at(117, 45), {}, Qt::AltModifier);
    EXPECT_EQ(box("a"), (DrawnBox{17, 15, 47, 35}));
    EXPECT_EQ(box("b"), (DrawnBox{107, 35, 147, 55}));
    EXPECT_EQ(box("c"), (DrawnBox{207, 65, 227, 95}));
    EXPECT_EQ(selection(), (Ids{"a", "b", "c"}));  // a drag keeps them all
    EXPECT_EQ(a.document().undo_name(), "Verschieben");
    a.document().undo();
    EXPECT_EQ(box("a").x1, 10);
    EXPECT_EQ(box("c").x1, 200);
    EXPECT_EQ(a.document().undo_name(), before);

    // The group's left edge let go 2 pixels off the display's edge snaps onto it.
    drag(at(110, 40), at(102, 40));
    EXPECT_EQ(box("a").x1, 0);
    EXPECT_EQ(box("b").x1, 90);
    EXPECT_EQ(box("c").x1, 190);
}

TEST_F(MultiSelect, KeysNudgeDuplicateAndDeleteAll)
{
    three();
    select_all_objects(a.document());
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_Right);
    QTest::keyClick(&a, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(box("a"), (DrawnBox{11, 20, 41, 40}));
    EXPECT_EQ(box("c"), (DrawnBox{201, 70, 221, 100}));
    a.document().undo();  // each press is one step for all
    EXPECT_EQ(box("a"), (DrawnBox{11, 10, 41, 30}));
    EXPECT_EQ(box("b"), (DrawnBox{101, 30, 141, 50}));

    QTest::keyClick(&a, Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(a.document().store().size(), 6u);
    const Ids copies = selection();
    ASSERT_EQ(copies.size(), 3u);
    EXPECT_EQ(box(copies[0]).x1, 19);  // each copy 8 pixels off its source
    EXPECT_EQ(a.document().undo_name(), "Duplizieren");

    QTest::keyClick(&a, Qt::Key_Delete);
    EXPECT_EQ(a.document().store().size(), 3u);
    for (const std::string& id : copies) EXPECT_EQ(a.document().store().get_object(id), nullptr);
    EXPECT_EQ(a.document().undo_name(), "Löschen");

    // Copied and pasted together; the pasted ones are the selection then.
    select_all_objects(a.document());
    QTest::keyClick(&a, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(&a, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(a.document().store().size(), 6u);
    ASSERT_EQ(selection().size(), 3u);
    for (const std::string& id : selection()) EXPECT_TRUE(id != "a" && id != "b" && id != "c") << id;
    EXPECT_EQ(box(selection()[0]).x1, box("a").x1 + 10);  // beside its source
}

TEST_F(MultiSelect, ArrangementButtonsActOnAllAsOneStep)
{
    struct Case {
        const char* button;
        const char* step;
        std::function<bool(MultiSelect&)> done;
        Ids selected = {"a", "b", "c"};
    };
    // b starts at 80 here, so the spacing has something to do.
    const std::vector<Case> cases = {
        {"btn_align_left_main", "Ausrichten", [](MultiSelect& t) { return t.box("b").x1 == 10 && t.box("c").x1 == 10; }},
        {"btn_align_right_main", "Ausrichten", [](MultiSelect& t) { return t.box("a").x2 == 220 && t.box("b").x2 == 220; }},
        {"btn_align_center_main", "Ausrichten", [](MultiSelect& t) { return t.box("a").x1 == 100 && t.box("c").x1 == 105; }},
        {"btn_valign_top_main", "Ausrichten", [](MultiSelect& t) { return t.box("b").y1 == 10 && t.box("c").y1 == 10; }},
        {"btn_valign_bottom_main", "Ausrichten", [](MultiSelect& t) { return t.box("a").y2 == 90 && t.box("b").y2 == 90; }},
        {"btn_valign_middle_main", "Ausrichten", [](MultiSelect& t) { return t.box("a").y1 == 40 && t.box("c").y1 == 35; }},
        {"btn_distribute_h_main", "Verteilen", [](MultiSelect& t) { return t.box("b").x1 == 100 && t.box("c").x1 == 200; }},
        {"btn_distribute_v_main", "Verteilen", [](MultiSelect& t) { return t.box("b").y1 == 35 && t.box("a").y1 == 10; }},
        // The order is d, c, b, a from the front.
        {"btn_layer_front_main", "Ganz nach vorne",
         [](MultiSelect& t) { return t.a.document().store().object_order() == Ids{"c", "a", "d", "b"}; },
         {"c", "a"}},
        {"btn_layer_up_main", "Nach vorne",
         [](MultiSelect& t) { return t.a.document().store().object_order() == Ids{"c", "d", "a", "b"}; },
         {"c", "a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        layout({record("a", ObjectKind::rect, 10, 10, 30, 20), record("b", ObjectKind::rect, 80, 30, 40, 20),
                record("c", ObjectKind::rect, 200, 60, 20, 30), record("d", ObjectKind::rect, 250, 100, 10, 10)});
        // d, in front, stays out of the selection.
        select_objects(a.document(), c.selected);
        const ObjectStore before = a.document().store();
        click(a, c.button);
        EXPECT_TRUE(c.done(*this));
        EXPECT_EQ(a.document().undo_name(), c.step);
        a.document().undo();
        EXPECT_EQ(a.document().store().objects(), before.objects());
        EXPECT_EQ(a.document().store().object_order(), before.object_order());
    }

    // One alone aligns to the display; two are not spaced, and the spacing
    // buttons show it by being disabled until a third is selected.
    select_objects(a.document(), {"b"});
    click(a, "btn_align_left_main");
    EXPECT_EQ(box("b").x1, 0);
    select_objects(a.document(), {"a", "c"});
    const ObjectStore kept = a.document().store();
    click(a, "btn_distribute_h_main");
    EXPECT_EQ(a.document().store().objects(), kept.objects());
    const auto spacing_enabled = [&] {
        const bool h = part<QPushButton>(a, "btn_distribute_h_main")->isEnabled();
        EXPECT_EQ(part<QPushButton>(a, "btn_distribute_v_main")->isEnabled(), h);
        return h;
    };
    EXPECT_FALSE(spacing_enabled());
    click_at(at(20, 40), Qt::ShiftModifier);  // b, moved to the left edge above
    ASSERT_EQ(selection().size(), 3u);
    EXPECT_TRUE(spacing_enabled());
    click_at(at(20, 40), Qt::ControlModifier);
    EXPECT_FALSE(spacing_enabled());
    click_at(at(20, 40), Qt::ControlModifier);
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_Delete);
    EXPECT_FALSE(spacing_enabled());
    a.document().undo();  // brings back the three and their selection
    EXPECT_TRUE(spacing_enabled());
}

TEST_F(MultiSelect, GroupPanelMovesAndChangesWhatAllShare)
{
    LayoutObject barcode = record("bc", ObjectKind::barcode, 150, 20, 140, 80);
    layout({record("r", ObjectKind::rect, 10, 10, 30, 20), record("t", ObjectKind::text, 20, 60, 0, 0),
            record("q", ObjectKind::qr, 60, 10, 70, 70), barcode});
    struct Case {
        Ids ids;
        bool background;
        bool invert;
    };
    for (const Case& c : {Case{{"r", "t"}, false, false}, Case{{"t", "q"}, true, false}, Case{{"q", "bc"}, true, true}}) {
        SCOPED_TRACE(::testing::PrintToString(c.ids));
        select_objects(a.document(), c.ids);
        EXPECT_EQ(part<QPushButton>(a, "btn_group_background")->isVisibleTo(&a), c.background);
        EXPECT_EQ(part<QPushButton>(a, "btn_group_invert")->isVisibleTo(&a), c.invert);
    }

    // The shared buttons change all of them, one step each.
    click(a, "btn_group_background");
    EXPECT_EQ(a.document().store().get_object("q")->background, Colour::white);
    EXPECT_EQ(a.document().store().get_object("bc")->background, Colour::white);
    EXPECT_EQ(a.document().undo_name(), "Hintergrund ändern");
    click(a, "btn_group_invert");
    EXPECT_EQ(a.document().store().get_object("q")->invert, true);
    EXPECT_EQ(a.document().store().get_object("bc")->invert, true);
    a.document().undo();
    EXPECT_FALSE(a.document().store().get_object("q")->invert.value_or(false));
    EXPECT_FALSE(a.document().store().get_object("bc")->invert.value_or(false));
    EXPECT_EQ(a.document().store().get_object("q")->background, Colour::white);

    // The entries show the group's top-left corner and move the whole group.
    select_objects(a.document(), {"r", "q"});
    auto* x = part<NumberEntry>(a, "group_x_entry");
    auto* y = part<NumberEntry>(a, "group_y_entry");
    const DrawnBox r0 = box("r");
    const DrawnBox q0 = box("q");
    EXPECT_EQ(x->text(), QString::number(std::min(r0.x1, q0.x1)));
    EXPECT_EQ(y->text(), QString::number(std::min(r0.y1, q0.y1)));
    x->setFocus();
    x->selectAll();
    QTest::keyClicks(x, "100");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(std::min(box("r").x1, box("q").x1), 100);
    EXPECT_EQ(box("q").x1 - box("r").x1, q0.x1 - r0.x1);  // moved together
    EXPECT_EQ(box("r").y1, r0.y1);
    EXPECT_EQ(x->text(), "100");
    EXPECT_EQ(a.document().undo_name(), "Verschieben");
    // What is no whole number changes nothing and shows the place again.
    x->selectAll();
    QTest::keyClicks(x, "links");
    QTest::keyClick(x, Qt::Key_Return);
    EXPECT_EQ(x->text(), "100");

    // The rotation row turns each one about its own centre.
    auto* turn = part<NumberEntry>(a, "group_rotation_entry");
    EXPECT_EQ(turn->text(), "0");
    click(a, "btn_group_rotate_right");
    EXPECT_EQ(a.document().store().get_object("r")->rotation, 1);
    EXPECT_EQ(a.document().store().get_object("q")->rotation, 1);
    EXPECT_EQ(turn->text(), "1");
    change_layout(a, [](ObjectStore& s) { s.get_object("r")->rotation = 30.0; });
    EXPECT_EQ(turn->text(), "");  // turned differently
    turn->setFocus();
    QTest::keyClicks(turn, "90");
    QTest::keyClick(turn, Qt::Key_Return);
    EXPECT_EQ(a.document().store().get_object("r")->rotation, 90);
    EXPECT_EQ(a.document().store().get_object("q")->rotation, 90);
    EXPECT_EQ(a.document().undo_name(), "Drehen");
    a.setFocus();
}

TEST_F(MultiSelect, GroupCornerResizesAllInProportion)
{
    layout({record("r", ObjectKind::rect, 10, 10, 30, 20), record("t", ObjectKind::text, 60, 10, 0, 0)});
    select_all_objects(a.document());
    const auto g = a.preview().group_geometry();
    ASSERT_TRUE(g.has_value());
    const DrawnBox start{static_cast<int>(g->corners[0].x), static_cast<int>(g->corners[0].y),
                         static_cast<int>(g->corners[2].x), static_cast<int>(g->corners[2].y)};
    // The middle of the group is no handle (a group does not turn).
    EXPECT_EQ(handle_at(*g, g->rotate_preview.x, g->rotate_preview.y), std::nullopt);

    // The bottom-right corner pulled out to twice the width, freely.
    QTest::mousePress(canvas(), Qt::LeftButton, {}, on_canvas(corner_handle(*g, 2)));
    EXPECT_EQ(canvas_interaction(a).drag().mode, DragMode::resize);
    move(at(start.x1 + 2 * (start.x2 - start.x1), start.y2), Qt::AltModifier);
    QTest::mouseRelease(canvas(), Qt::LeftButton, {}, at(start.x1 + 2 * (start.x2 - start.x1), start.y2));

    EXPECT_EQ(a.document().store().get_object("t")->font_size, 40);
    EXPECT_EQ(a.document().store().get_object("r")->width, 60);
    EXPECT_EQ(a.document().store().get_object("r")->height, 40);
    EXPECT_EQ(box("r").x1, start.x1);  // the top-left corner stays
    EXPECT_EQ(box("r").y1, start.y1);
    EXPECT_EQ(selection(), (Ids{"r", "t"}));
    EXPECT_EQ(a.document().undo_name(), "Größe ändern");
    a.document().undo();
    EXPECT_EQ(a.document().store().get_object("t")->font_size, 20);
    EXPECT_EQ(a.document().store().get_object("r")->width, 30);
}

}  // namespace
}  // namespace lumeva::test
