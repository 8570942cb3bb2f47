// SPDX-License-Identifier: GPL-3.0-or-later
// The looks that follow a control's state: they come from the window's style
// sheet through a property, so a change of the property must restyle the
// control that is already shown.
#include "app_fixture.h"

#include "app/button_look.h"
#include "app/panel_parts.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>

#include <functional>
#include <vector>

namespace lumeva::test {
namespace {

using WindowLook = ShownWindow;

// The colour drawn one pixel inside the button's left edge, half-way down: the
// border when it has one, else its background.
QColor _edge(QPushButton* btn)
{
    return btn->grab().toImage().pixelColor(1, btn->height() / 2);
}

TEST_F(WindowLook, AButtonShowsItsReliefAndBackgroundEachTimeTheyChange)
{
    QPushButton* btn = part<QPushButton>(a, "btn_undo");
    ASSERT_EQ(_edge(btn), QColor(Qt::white));
    struct Step {
        const char* what;
        std::function<void()> change;
        bool white;  // the edge white again
    };
    const std::vector<Step> steps = {
        {"sunken", [&] { set_button_relief(btn, "sunken"); }, false},
        {"flat", [&] { set_button_relief(btn, "flat"); }, true},
        {"busy", [&] { set_button_background(btn, App::BTN_BUSY); }, false},
        {"busy and sunken", [&] { set_button_relief(btn, "sunken"); }, false},
        {"white and sunken", [&] { set_button_background(btn, "white"); }, false},
        {"white and flat", [&] { set_button_relief(btn, "flat"); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        const QColor edge = _edge(btn);
        EXPECT_EQ(edge == QColor(Qt::white), step.white) << edge.name().toStdString();
    }
    set_button_background(btn, App::BTN_BUSY);
    EXPECT_EQ(_edge(btn), QColor(App::BTN_BUSY));
}

TEST_F(WindowLook, AVerdictLineTakesTheColourOfItsKindEachTimeItChanges)
{
    auto* label = new QLabel(part<QWidget>(a, "main_content"));
    label->resize(200, 40);
    label->show();
    for (const bool warning : {true, false, true, true, false}) {
        show_verdict_line(label, QStringLiteral("Zeile"), warning, {});
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(warning ? "#C62828" : "#616161")) << warning;
    }
}

TEST_F(WindowLook, TheEntriesOfAShownPanelAreGrey)
{
    struct Case {
        const char* entry;
        std::function<void()> select;
    };
    const std::vector<Case> cases = {
        {"rect_stroke_entry", [&] { a.add_rectangle_object(); }},
        {"qr_content_entry", [&] { a.add_qr_object(); }},
        {"text_box", [&] { a.add_textfield(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        c.select();
        QWidget* entry = part<QWidget>(a, c.entry);
        ASSERT_TRUE(entry->isVisible());
        EXPECT_EQ(entry->grab().toImage().pixelColor(2, 2), QColor("#DEDCE0"));
    }
}

// A button that shows no icon shows its text in its own font, also after it
// showed an icon.
TEST_F(WindowLook, AButtonWithoutItsIconShowsItsTextInBoldArial)
{
    QPushButton* btn = part<QPushButton>(a, "btn_undo");
    const IconSource icons{Harness::built_assets() / "Icons", true};
    for (const char* icon : {"redo", "no_such_icon", "undo", "no_such_icon"}) {
        SCOPED_TRACE(icon);
        set_button_icon(btn, icons, icon, QStringLiteral("<"));
        const bool shown = !btn->icon().isNull() && btn->text().isEmpty();
        EXPECT_EQ(shown, std::string(icon) != "no_such_icon");
        if (shown) continue;
        EXPECT_EQ(btn->text(), "<");
        EXPECT_EQ(btn->font().family(), "Arial");
        EXPECT_TRUE(btn->font().bold());
        EXPECT_EQ(btn->font().pointSize(), 11);
    }
}

}  // namespace
}  // namespace lumeva::test
