// SPDX-License-Identifier: GPL-3.0-or-later
// Arrangement: aligning, centring, nudging, turning and restacking the selected object.
#include "app_fixture.h"

#include "app/entries.h"

#include <QPushButton>
#include <QTest>

namespace lumeva::test {
namespace {

// Clicks the arrange buttons and types into the entries of a shown editor window, then checks two
// views of the selected object: its stored x, y and rotation, and the box the preview drew for it.
// The two can differ, since a drawn box need not start at the stored position. The display
// measures 296 × 128, from which the expected edges and centres follow. Each test adds its objects
// through the toolbar commands, which leave the new object selected for the next command.
struct Arrange : ShownWindow {
    QTemporaryDir dir;

    // Adds one object of the type and returns it selected.
    const LayoutObject* add(ObjectKind type)
    {
        if (type == ObjectType::TEXT) a.add_textfield();
        if (type == ObjectType::RECT) a.add_rectangle_object();
        if (type == ObjectType::QR) a.add_qr_object();
        if (type == ObjectType::BARCODE) a.add_barcode_object();
        if (type == ObjectType::IMAGE) {
            // The picture's path must be queued before load_image() asks for a file.
            h.dialogs->file_answers.push_back(
                QString::fromStdString(write_picture(dir, "p.png", 50, 30).string()));
            a.load_image();
        }
        const LayoutObject* obj = selected_object(a);
        // EXPECT lets the helper go on after a failure, so the returned pointer can be null or of
        // another type in a test that has already failed.
        EXPECT_TRUE(obj && obj->is(type));
        return obj;
    }
    DrawnBox box(const LayoutObject* obj) const
    {
        // Boxes are keyed by object id, and an object that draws nothing has none. The empty box
        // returned then keeps a failed check from ending in a null access.
        const DrawnBox* b = a.preview().boxes().find(obj->id);
        EXPECT_NE(b, nullptr);
        return b ? *b : DrawnBox{};
    }
    void type_into(QLineEdit* entry, const QString& text)
    {
        // Selecting the old text lets the typed characters replace it, and Return applies the
        // entry. Giving the focus back to the window afterwards takes it away from the entry.
        entry->setFocus();
        entry->selectAll();
        QTest::keyClicks(entry, text);
        QTest::keyClick(entry, Qt::Key_Return);
        a.setFocus();
    }
};

TEST_F(Arrange, AlignAndCentreActOnTheDrawnBoxOfEveryType)
{
    // left_x and top_y are the stored coordinates at which the drawn box touches the edge. A QR
    // code needs x = -2 for its box to start at 0, so comparing x alone would not show the
    // alignment.
    struct Case {
        ObjectKind type;
        double left_x;
        double top_y;
    };
    for (const Case& c : {Case{ObjectType::TEXT, 0, 0}, Case{ObjectType::RECT, 0, 0}, Case{ObjectType::IMAGE, 0, 0},
                          Case{ObjectType::QR, -2, 2}, Case{ObjectType::BARCODE, 0, -2}}) {
        SCOPED_TRACE(std::string(kind_word(c.type)));
        const LayoutObject* obj = add(c.type);
        // The returned object is const, so the turn goes through the store. At 10 degrees the
        // commands have to work with the box as drawn, not with the object's plain size.
        change_layout(a, [&](ObjectStore& s) { s.get_object(obj->id)->rotation = 10; });
        part<QPushButton>(a, "btn_align_left_main")->click();
        EXPECT_EQ(obj->x, c.left_x);
        EXPECT_EQ(box(obj).x1, 0);
        part<QPushButton>(a, "btn_valign_top_main")->click();
        EXPECT_EQ(obj->y, c.top_y);
        EXPECT_EQ(box(obj).y1, 0);

        part<QPushButton>(a, "btn_align_right_main")->click();
        // x2 and y2 equal the full width and height at the far edges, so x2 - x1 is the width of a
        // box.
        EXPECT_EQ(box(obj).x2, 296);
        part<QPushButton>(a, "btn_valign_bottom_main")->click();
        EXPECT_EQ(box(obj).y2, 128);

        part<QPushButton>(a, "btn_align_center_main")->click();
        const DrawnBox b = box(obj);
        // The expected start is worked out from the drawn size, whatever that is for the type,
        // with half of an odd remainder cut off.
        EXPECT_EQ(b.x1, (296 - (b.x2 - b.x1)) / 2);
        part<QPushButton>(a, "btn_valign_middle_main")->click();
        EXPECT_EQ(box(obj).y1, (128 - (b.y2 - b.y1)) / 2);
    }
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(Arrange, CentringExamples)
{
    const std::string qr = add(ObjectType::QR)->id;  // 70 × 70
    // Objects are looked up by id each time, so the checks don't lean on pointers while further
    // objects are added.
    const auto obj = [&](const std::string& id) { return a.document().store().get_object(id); };
    ASSERT_EQ(box(obj(qr)).x2 - box(obj(qr)).x1, 70);
    click(a, "btn_align_center_main");
    // The box is 70 wide, so it starts at (296 - 70) / 2 = 113. It lies 2 to the right of the
    // stored x, which gives 111.
    EXPECT_EQ(obj(qr)->x, 111);
    EXPECT_EQ(box(obj(qr)).x1, 113);

    const std::string rect = add(ObjectType::RECT)->id;
    change_selected(a, [](LayoutObject& o) { o.width = 51; });
    click(a, "btn_align_center_main");
    EXPECT_EQ(box(obj(rect)).x1, 122);  // 245 / 2 truncated

    // Wider than the display: right alignment puts the left edge at 0, centring
    // truncates toward zero.
    change_selected(a, [](LayoutObject& o) {
        // Right alignment would give 296 - 300 = -4 and bottom alignment 128 - 131 = -3, and both
        // stop at 0. Centring gives -4 / 2 = -2 across and -3 / 2 = -1 down; rounding downward
        // would give -2 there.
        o.width = 300;
        o.height = 131;
    });
    click(a, "btn_align_right_main");
    EXPECT_EQ(obj(rect)->x, 0);
    click(a, "btn_valign_bottom_main");
    EXPECT_EQ(obj(rect)->y, 0);
    click(a, "btn_align_center_main");
    EXPECT_EQ(obj(rect)->x, -2);
    click(a, "btn_valign_middle_main");
    EXPECT_EQ(obj(rect)->y, -1);

    // An object that draws nothing is not moved by the commands that need its box.
    const std::string text = add(ObjectType::TEXT)->id;
    // An empty text has no drawn box. The position 5, 6 is neither an edge nor a centre, so a
    // command that moved the object would show.
    change_selected(a, [](LayoutObject& o) {
        o.text = "";
        o.x = 5;
        o.y = 6;
    });
    for (const char* button :
         {"btn_align_right_main", "btn_valign_bottom_main", "btn_align_center_main", "btn_valign_middle_main"}) {
        click(a, button);
        EXPECT_EQ(obj(text)->x, 5);
        EXPECT_EQ(obj(text)->y, 6);
    }
    // Left alignment works without a box and simply puts x at 0.
    click(a, "btn_align_left_main");
    EXPECT_EQ(obj(text)->x, 0);
}

TEST_F(Arrange, NudgeByButtonsAndArrowKeysPastTheEdge)
{
    const LayoutObject* qr = add(ObjectType::QR);
    // Starting at 0, 0 makes the first step left or up cross the edge, which shows that nudging is
    // not held inside the display.
    change_layout(a, [&](ObjectStore& s) { s.get_object(qr->id)->x = 0; });
    change_layout(a, [&](ObjectStore& s) { s.get_object(qr->id)->y = 0; });
    part<QPushButton>(a, "btn_nudge_left_main")->click();
    part<QPushButton>(a, "btn_nudge_up_main")->click();
    part<QPushButton>(a, "btn_nudge_up_main")->click();
    EXPECT_EQ(qr->x, -1);
    EXPECT_EQ(qr->y, -2);
    part<QPushButton>(a, "btn_nudge_right_main")->click();
    part<QPushButton>(a, "btn_nudge_down_main")->click();
    EXPECT_EQ(qr->x, 0);
    EXPECT_EQ(qr->y, -1);
    // The arrow keys act on the object while the window itself has the focus. They continue from
    // 0, -1, so left and down lead to -1, 0.
    a.setFocus();
    QTest::keyClick(&a, Qt::Key_Left);
    QTest::keyClick(&a, Qt::Key_Down);
    EXPECT_EQ(qr->x, -1);
    EXPECT_EQ(qr->y, 0);
    // Not while an entry has the focus.
    part<ContentEntry>(a, "qr_content_entry")->setFocus();
    // Here the key belongs to the entry, so x stays at the -1 from before.
    QTest::keyClick(part<ContentEntry>(a, "qr_content_entry"), Qt::Key_Left);
    EXPECT_EQ(qr->x, -1);
}

TEST_F(Arrange, TurningByOneDegreeKeepsTheCentreAndWraps)
{
    for (ObjectKind type : {ObjectType::RECT, ObjectType::TEXT, ObjectType::BARCODE}) {
        SCOPED_TRACE(std::string(kind_word(type)));
        const LayoutObject* obj = add(type);
        // Text objects have their own pair of rotation buttons; the other types share the common
        // pair.
        QPushButton *left = type == ObjectType::TEXT ? part<QPushButton>(a, "btn_free_rotate_left")
                                                     : part<QPushButton>(a, "btn_common_rotate_left");
        QPushButton *right = type == ObjectType::TEXT ? part<QPushButton>(a, "btn_free_rotate_right")
                                                      : part<QPushButton>(a, "btn_common_rotate_right");
        const DrawnBox b0 = box(obj);
        QTest::mouseClick(left, Qt::LeftButton);
        // One degree left of 0 wraps to 359 and not to -1; two steps right then pass through 0 to
        // 1.
        EXPECT_EQ(obj->rotation, 359);
        EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), "359");
        const DrawnBox b1 = box(obj);
        // Box edges are whole pixels, so the middle of a turned box can shift by up to half a
        // pixel although the centre is kept.
        EXPECT_NEAR((b1.x1 + b1.x2) / 2.0, (b0.x1 + b0.x2) / 2.0, 0.5);
        EXPECT_NEAR((b1.y1 + b1.y2) / 2.0, (b0.y1 + b0.y2) / 2.0, 0.5);
        QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_EQ(obj->rotation, 0);
        QTest::mouseClick(right, Qt::LeftButton);
        EXPECT_EQ(obj->rotation, 1);
        EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), "1");
        // A text shows its angle in two entries, and both must follow the buttons.
        if (type == ObjectType::TEXT) {
            EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), "1");
        }
    }
}

TEST_F(Arrange, RotationEntriesTakeRealNumbers)
{
    struct Case {
        QString typed;
        double expected;
    };
    // The order matters, because input that is no finite number leaves the angle of the case
    // before it: "abc" keeps 14 and "inf" keeps 100. Angles wrap into one turn (450 - 360 = 90,
    // -90 + 360 = 270), and halves go to the even neighbour, so 12.5 gives 12 but 13.5 gives 14.
    const std::vector<Case> cases = {{"450", 90}, {"-90", 270}, {"12.5", 12}, {"13.5", 14},
                                     {"abc", 14}, {" 1e2 ", 100}, {"", 100}, {"inf", 100}};
    const LayoutObject* rect = add(ObjectType::RECT);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        type_into(part<NumberEntry>(a, "common_rotation_entry"), c.typed);
        EXPECT_EQ(rect->rotation, c.expected);
        // The entry is rewritten with the angle in force, so rejected or wrapped input does not
        // stay visible.
        EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), QString::number(c.expected));
    }
    // Turning about the centre: the box of a square QR code stays centred.
    const LayoutObject* qr = add(ObjectType::QR);
    const DrawnBox b0 = box(qr);
    type_into(part<NumberEntry>(a, "common_rotation_entry"), "45");
    const DrawnBox b1 = box(qr);
    // At 45 degrees the box of a square has to grow; only its middle stays where it was.
    EXPECT_GT(b1.x2 - b1.x1, b0.x2 - b0.x1);
    EXPECT_NEAR((b1.x1 + b1.x2) / 2.0, (b0.x1 + b0.x2) / 2.0, 0.5);
    EXPECT_NEAR((b1.y1 + b1.y2) / 2.0, (b0.y1 + b0.y2) / 2.0, 0.5);

    const LayoutObject* text = add(ObjectType::TEXT);
    // The same sequence runs through the text's own entry, and the common entry has to show the
    // same angle after each case.
    for (const Case& c : cases) {
        SCOPED_TRACE("text " + c.typed.toStdString());
        type_into(part<NumberEntry>(a, "free_rotation_entry"), c.typed);
        EXPECT_EQ(text->rotation, c.expected);
        EXPECT_EQ(part<NumberEntry>(a, "free_rotation_entry")->text(), QString::number(c.expected));
        EXPECT_EQ(part<NumberEntry>(a, "common_rotation_entry")->text(), QString::number(c.expected));
    }
}

TEST_F(Arrange, LayerOrderAndItsRedraws)
{
    const LayoutObject* back = add(ObjectType::RECT);
    const std::string back_id = back->id;
    const std::string middle_id = add(ObjectType::RECT)->id;
    const std::string front_id = add(ObjectType::RECT)->id;
    using Order = std::vector<std::string>;
    // The order lists the front-most object first, and a new object goes to the front.
    ASSERT_EQ(a.document().store().object_order(), (Order{front_id, middle_id, back_id}));

    // cacheKey changes when the preview gets a new picture, even one with equal pixels. Comparing
    // keys therefore shows whether a redraw took place, not whether the result looks different.
    const auto redraws = [&](QPushButton* btn) {
        const qint64 before = a.preview().photo().cacheKey();
        btn->click();
        return a.preview().photo().cacheKey() != before;
    };
    // Front-most: forward and to the front change nothing and do not redraw.
    EXPECT_FALSE(redraws(part<QPushButton>(a, "btn_layer_up_main")));
    EXPECT_FALSE(redraws(part<QPushButton>(a, "btn_layer_front_main")));
    EXPECT_EQ(a.document().store().object_order(), (Order{front_id, middle_id, back_id}));
    // One step down swaps the front object with the one behind it; the step to the back after that
    // moves it past the last one.
    EXPECT_TRUE(redraws(part<QPushButton>(a, "btn_layer_down_main")));
    EXPECT_EQ(a.document().store().object_order(), (Order{middle_id, front_id, back_id}));
    EXPECT_TRUE(redraws(part<QPushButton>(a, "btn_layer_back_main")));
    EXPECT_EQ(a.document().store().object_order(), (Order{middle_id, back_id, front_id}));
    EXPECT_FALSE(redraws(part<QPushButton>(a, "btn_layer_down_main")));  // back-most
    EXPECT_FALSE(redraws(part<QPushButton>(a, "btn_layer_back_main")));
    EXPECT_TRUE(redraws(part<QPushButton>(a, "btn_layer_up_main")));
    EXPECT_EQ(a.document().store().object_order(), (Order{middle_id, front_id, back_id}));
    EXPECT_TRUE(redraws(part<QPushButton>(a, "btn_layer_front_main")));
    EXPECT_EQ(a.document().store().object_order(), (Order{front_id, middle_id, back_id}));

    // Without a selection every command does nothing.
    select_object(a.document(), std::nullopt);
    for (QPushButton *btn :
         {part<QPushButton>(a, "btn_layer_front_main"), part<QPushButton>(a, "btn_layer_up_main"),
          part<QPushButton>(a, "btn_layer_down_main"), part<QPushButton>(a, "btn_layer_back_main"),
          part<QPushButton>(a, "btn_align_left_main"), part<QPushButton>(a, "btn_align_center_main"),
          part<QPushButton>(a, "btn_align_right_main"), part<QPushButton>(a, "btn_nudge_left_main"),
          part<QPushButton>(a, "btn_valign_top_main"), part<QPushButton>(a, "btn_valign_middle_main"),
          part<QPushButton>(a, "btn_valign_bottom_main")})
        EXPECT_FALSE(redraws(btn));
    click(a, "btn_common_rotate_right");
    part<QLineEdit>(a, "common_rotation_entry")->setText("45");
    // The signal is emitted by hand to reach the apply step directly with 45 in the entry; the
    // rotation checked below must still be 0.
    emit part<NumberEntry>(a, "common_rotation_entry")->apply_requested();
    EXPECT_EQ(a.document().store().object_order(), (Order{front_id, middle_id, back_id}));
    EXPECT_EQ(a.document().store().get_object(back_id)->x, 60);
    EXPECT_EQ(a.document().store().get_object(back_id)->rotation, 0);
}

}  // namespace
}  // namespace lumeva::test
