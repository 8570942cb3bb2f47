// SPDX-License-Identifier: GPL-3.0-or-later
// The buttons' tooltips: every button names its action (and its shortcut), the
// on/off buttons show their state.
#include "app_fixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace lumeva::test {
namespace {

// Checks the hover texts of the window's buttons in two ways. One test walks over every button of
// a new window, compares tooltips with the icon_name property and looks for key names in a fixed
// list of them. The other adds one object per case in a shown window, clicks a button that changes
// this object and undoes the click by keyboard, reading the tooltip after each step. Its cases
// share one window and document, so objects pile up from case to case.
TEST(Tooltips, EveryButtonHasOneAndButtonsOfDifferentActionsDiffer)
{
    Harness h;
    App& a = *h.app;
    const QList<QPushButton*> buttons = a.findChildren<QPushButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    // Buttons sharing a tooltip do one action (on different kinds): they share
    // their icon too.
    std::map<QString, QString> icon_of_tooltip;
    for (const QPushButton* b : buttons) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->toolTip().trimmed().isEmpty());
        const QString icon = b->property("icon_name").toString();
        // When the tooltip is already known, emplace changes nothing and returns the earlier
        // entry, so each later button is compared with the icon of the first one that had this
        // text.
        const auto [it, fresh] = icon_of_tooltip.emplace(b->toolTip(), icon);
        if (!fresh) {
            EXPECT_EQ(it->second, icon) << b->toolTip().toStdString();
        }
    }

    // The buttons with a key name it.
    const std::vector<std::pair<const char*, QString>> shortcuts = {
        {"btn_undo", "Strg+Z"},           {"btn_redo", "Strg+Umschalt+Z"},   {"btn_redo", "Strg+Y"},
        {"btn_delete_object", "Entf"},    {"btn_duplicate_object", "Strg+D"}, {"btn_nudge_left_main", "Pfeil links"},
        {"btn_nudge_right_main", "Pfeil rechts"}, {"btn_nudge_up_main", "Pfeil hoch"},
        {"btn_nudge_down_main", "Pfeil runter"}, {"btn_new_layout", "Strg+N"}, {"btn_load_layout", "Strg+O"},
        {"btn_save_layout", "Strg+S"},
    };
    for (const auto &[name, keys] : shortcuts)
        EXPECT_TRUE(part<QPushButton>(a, name)->toolTip().contains(keys)) << name;
}

struct ToggleTooltips : ShownWindow {};

TEST_F(ToggleTooltips, FollowTheObjectsState)
{
    QTemporaryDir dir;
    const std::filesystem::path picture = write_picture(dir, "p.png", 40, 20);
    struct Case {
        std::function<void()> add;
        const char* button;
        QString before;
        QString after;
    };
    // The before text is the state of a newly added object. Most switches start off, but the
    // barcode's plain text starts on, so its click goes the other way.
    const std::vector<Case> cases = {
        {[&] { a.add_textfield(); }, "btn_bold", "Fett (aus)", "Fett (an)"},
        {[&] { a.add_textfield(); }, "btn_strike", "Durchgestrichen (aus)", "Durchgestrichen (an)"},
        {[&] { a.add_textfield(); }, "btn_align_center", "Zentriert (aus)", "Zentriert (an)"},
        {[&] { a.add_textfield(); }, "btn_text_color", "Textfarbe wechseln (jetzt: schwarz)",
         "Textfarbe wechseln (jetzt: weiß)"},
        {[&] { a.add_rectangle_object(); }, "btn_rect_fill", "Füllung wechseln (jetzt: schwarz)",
         "Füllung wechseln (jetzt: weiß)"},
        {[&] {
             h.dialogs->file_answers.push_back(QString::fromStdString(picture.string()));
             a.load_image();
         },
         "btn_image_flip_v", "Senkrecht spiegeln (aus)", "Senkrecht spiegeln (an)"},
        {[&] { a.add_qr_object(); }, "btn_qr_invert", "Farben umkehren (aus)", "Farben umkehren (an)"},
        {[&] { a.add_barcode_object(); }, "btn_barcode_show_text", "Klartext unter dem Strichcode (an)",
         "Klartext unter dem Strichcode (aus)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        c.add();
        // Looked up only after the object is added, because the panels that hold such buttons may
        // not exist before the first selection.
        QPushButton* btn = part<QPushButton>(a, c.button);
        EXPECT_EQ(btn->toolTip(), c.before);
        QTest::mouseClick(btn, Qt::LeftButton);
        EXPECT_EQ(btn->toolTip(), c.after);
        // Undo shows the state before again (the key goes where the focus is, as a user's does).
        QWidget* focus = QApplication::focusWidget();
        // focusWidget() is null when nothing has the focus; the window itself then gets the key.
        QTest::keyClick(focus ? focus : &a, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(btn->toolTip(), c.before);
    }
    EXPECT_TRUE(h.dialogs->errors().empty());
}

}  // namespace
}  // namespace lumeva::test
