// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/group_panel.h"

#include "app/entries.h"
#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "app/rotation_row.h"
#include "model/layout_object.h"

#include <QLabel>
#include <QPushButton>

namespace lumeva {

namespace {

// The label spans the full row height and its text sits at the right edge, next to the entry it
// names. The row owns it as its Qt parent.
QLabel* _label(QWidget* row, int x, int w, const QString& text)
{
    auto* label = new QLabel(text, row);
    label->setGeometry(x, 0, w, 44);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

}  // namespace

// Three rows of 44 pixels with gaps of 6 make a height of 3 * 44 + 2 * 6 = 144, with row tops at
// 0, 50 and 100. Child widgets belong to the panel through their Qt parents. The panel changes no
// objects itself: it passes edits on as signals and shows what refill is given.
GroupPanel::GroupPanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    setFixedSize(340, 3 * 44 + 2 * 6);
    QWidget* top = panel_row(this, 0);
    count_ = new QLabel(top);
    count_->setObjectName("group_count_label");
    count_->setGeometry(0, 0, 340, 44);
    count_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QWidget* row = panel_row(this, 44 + 6);
    _label(row, 0, 20, QStringLiteral("X"));
    x_ = panel_entry(row, 24, {});
    x_->setObjectName("group_x_entry");
    x_->setToolTip(tr("Linke Kante der Gruppe in Pixeln"));
    _label(row, 88, 20, QStringLiteral("Y"));
    y_ = panel_entry(row, 112, {});
    y_->setObjectName("group_y_entry");
    y_->setToolTip(tr("Obere Kante der Gruppe in Pixeln"));
    background_ = panel_button(row, 248, icons, "BG", "fill_black", {});
    background_->setObjectName("btn_group_background");
    invert_ = panel_button(row, 296, icons, "INV", "invert", {});
    invert_->setObjectName("btn_group_invert");

    rotation_ = new RotationRow(icons, "group", this);
    rotation_->move(0, 2 * (44 + 6));

    // Both entries raise the same signals, so a listener can't tell which one was used and reads
    // x_text and y_text together.
    for (NumberEntry* entry : {x_, y_}) {
        connect(entry, &NumberEntry::apply_requested, this, &GroupPanel::position_entered);
        connect(entry, &NumberEntry::focus_left, this, &GroupPanel::entry_left);
    }
    connect(background_, &QPushButton::clicked, this, &GroupPanel::background_toggled);
    connect(invert_, &QPushButton::clicked, this, &GroupPanel::invert_toggled);
    // The tooltips before the first group.
    refill({2, std::nullopt, colour_word(std::nullopt, Colour::transparent), false, 0});
}

void GroupPanel::refill(const Shown& shown)
{
    count_->setText(tr("%1 Objekte ausgewählt").arg(shown.count));
    // Without a position both entries are emptied and disabled, so no corner can be typed for a
    // group that has none.
    show_text(x_, shown.position ? QString::number(shown.position->first) : QString());
    show_text(y_, shown.position ? QString::number(shown.position->second) : QString());
    x_->setEnabled(shown.position.has_value());
    y_->setEnabled(shown.position.has_value());
    background_->setVisible(shown.background.has_value());
    // The tooltip is renewed only when there is a value; a hidden button keeps its old one.
    if (shown.background) background_->setToolTip(cycle_tooltip(tr("Hintergrund aller wechseln"), *shown.background));
    invert_->setVisible(shown.invert.has_value());
    if (shown.invert) invert_->setToolTip(toggle_tooltip(tr("Farben aller umkehren"), *shown.invert));
    // The rotation row is filled from a LayoutObject, so a temporary one carries just the shared
    // rotation. With differing rotations the row is cleared instead.
    if (shown.rotation) {
        LayoutObject turned;
        turned.rotation = *shown.rotation;
        rotation_->refill(turned);
    } else {
        rotation_->clear();
    }
}

// The raw text, which may be empty or no number; GroupEditor parses it before use.
QString GroupPanel::x_text() const
{
    return x_->text();
}

QString GroupPanel::y_text() const
{
    return y_->text();
}

}  // namespace lumeva
