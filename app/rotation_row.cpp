// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rotation_row.h"

#include "app/entries.h"
#include "app/panel_parts.h"
#include "model/layout_object.h"
#include "model/value_cleaning.h"

#include <QPushButton>

namespace lumeva {

RotationRow::RotationRow(const IconSource& icons, const QString& name_prefix, QWidget* parent) : QWidget(parent)
{
    setFixedSize(340, 44);
    left_ = panel_button(this, 0, icons, "RL", "rotate_left", tr("Um 1° gegen den Uhrzeigersinn drehen"));
    entry_ = panel_entry(this, 48, "0");
    entry_->setToolTip(tr("Drehung in Grad"));
    right_ = panel_button(this, 108, icons, "RR", "rotate_right", tr("Um 1° im Uhrzeigersinn drehen"));
    // The prefix keeps the object names of several rows apart.
    left_->setObjectName("btn_" + name_prefix + "_rotate_left");
    entry_->setObjectName(name_prefix + "_rotation_entry");
    right_->setObjectName("btn_" + name_prefix + "_rotate_right");
    // Only the step is sent, -1 for left and 1 for right; the editor adds it to the object's
    // rounded angle, so with 13 shown a left click asks for 12.
    connect(left_, &QPushButton::clicked, this, [this] { emit turned(-1); });
    connect(right_, &QPushButton::clicked, this, [this] { emit turned(1); });
    // Carries no angle; the editor fetches and parses entry_text() itself, and refills the row
    // when the text is no number.
    connect(entry_, &NumberEntry::apply_requested, this, &RotationRow::entered);
}

// Rounds with the same function the editor uses for its steps; if the two differed, a click would
// not start from the angle on show.
void RotationRow::refill(const LayoutObject& obj)
{
    show_text(entry_, QString::number(_round_rotation(obj.rotation)));
}

// Leaves the entry empty rather than at 0, which would read as a real angle. The editor calls this
// from cleared().
void RotationRow::clear()
{
    entry_->clear();
}

QString RotationRow::entry_text() const
{
    return entry_->text();
}

}  // namespace lumeva
