// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rect_panel.h"

#include "app/entries.h"
#include "app/panel_parts.h"
#include "app/object_values.h"
#include "app/panel_words.h"
#include "model/layout_object.h"

#include <QPushButton>

namespace lumeva {

RectPanel::RectPanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    setFixedSize(340, 44);
    // The tooltips of the two colour buttons name the current colour, so they stay empty here and
    // refill sets them.
    fill_ = panel_button(this, 0, icons, "F", "fill_black", {});
    stroke_ = panel_button(this, 48, icons, "R", "rectangle", {});
    auto* thinner = panel_button(this, 188, icons, "-", "minus", tr("Rahmen dünner"));
    // The "2" does not last: the refill at the end of the constructor replaces it with the width
    // of an empty object.
    width_entry_ = panel_entry(this, 236, "2");
    width_entry_->setToolTip(tr("Rahmenstärke in Pixeln"));
    auto* thicker = panel_button(this, 296, icons, "+", "plus", tr("Rahmen dicker"));
    fill_->setObjectName("btn_rect_fill");
    stroke_->setObjectName("btn_rect_stroke");
    thinner->setObjectName("btn_rect_stroke_thinner");
    width_entry_->setObjectName("rect_stroke_entry");
    thicker->setObjectName("btn_rect_stroke_thicker");

    connect(fill_, &QPushButton::clicked, this, &RectPanel::fill_toggled);
    connect(stroke_, &QPushButton::clicked, this, &RectPanel::stroke_toggled);
    // The buttons send only the direction; the receiver adds it to the object's width and keeps
    // the limits, so the entry changes only with the next refill.
    connect(thinner, &QPushButton::clicked, this, [this] { emit stroke_width_stepped(-1); });
    connect(thicker, &QPushButton::clicked, this, [this] { emit stroke_width_stepped(1); });
    // The signal carries no number; the handler reads the typed text through stroke_width_text().
    connect(width_entry_, &NumberEntry::apply_requested, this, &RectPanel::stroke_width_entered);
    // Must come after the entry and both colour buttons exist, as refill writes to them.
    refill(LayoutObject{});  // the tooltips before the first object
}

// Shows the width from stroke_width_of, which the editor's steps also start from, so entry and
// buttons agree. The fallback colours differ: a missing fill is named as black, a missing outline
// as transparent.
void RectPanel::refill(const LayoutObject& obj)
{
    show_text(width_entry_, QString::number(stroke_width_of(obj)));
    fill_->setToolTip(cycle_tooltip(tr("Füllung wechseln"), colour_word(obj.fill, Colour::black)));
    stroke_->setToolTip(cycle_tooltip(tr("Rahmenfarbe wechseln"), colour_word(obj.stroke, Colour::transparent)));
}

QString RectPanel::stroke_width_text() const
{
    return width_entry_->text();
}

}  // namespace lumeva
