// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qr_panel.h"

#include "app/entries.h"
#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "model/layout_object.h"

#include <QLabel>
#include <QPushButton>

namespace lumeva {

QrPanel::QrPanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    // Two rows of 44 with a gap of 6 between them, so the panel is 94 high and the second row
    // starts at 50.
    setFixedSize(340, 44 + 6 + 44);
    QWidget* content_row = panel_row(this, 0);
    content_row->setObjectName("qr_content_row");
    content_ = panel_content_entry(content_row);
    content_->setObjectName("qr_content_entry");
    content_->setToolTip(tr("Inhalt des QR-Codes"));
    auto* scan = panel_button(content_row, 296, icons, "SCAN", "scan_qr", tr("QR-Code mit der Kamera lesen"));
    scan->setObjectName("btn_qr_scan");

    QWidget* row = panel_row(this, 44 + 6);
    // Both buttons start with empty tooltips because the text depends on the object; refill sets
    // it.
    background_ = panel_button(row, 0, icons, "BG", "fill_black", {});
    invert_ = panel_button(row, 48, icons, "INV", "invert", {});
    background_->setObjectName("btn_qr_background");
    invert_->setObjectName("btn_qr_invert");
    verdict_ = new QLabel(row);
    verdict_->setObjectName("qr_verdict_label");
    // The label takes what the buttons leave of the row: from 104 to the edge at 340, so 236 wide.
    verdict_->setGeometry(104, 0, 340 - 104, 44);
    verdict_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verdict_->setWordWrap(true);

    // The signals are only passed on and carry no values; the panel changes no object itself, and
    // the receiver fetches the text with content_text().
    connect(content_, &ContentEntry::apply_requested, this, &QrPanel::content_edited);
    connect(content_, &ContentEntry::focus_left, this, &QrPanel::content_left);
    connect(scan, &QPushButton::clicked, this, &QrPanel::scan_requested);
    connect(background_, &QPushButton::clicked, this, &QrPanel::background_toggled);
    connect(invert_, &QPushButton::clicked, this, &QrPanel::invert_toggled);
    // Has to stay below the creation of the entry and both buttons, since refill uses all three
    // pointers.
    refill(LayoutObject{});  // the tooltips before the first object
}

void QrPanel::refill(const LayoutObject& obj)
{
    show_text(content_, QString::fromStdString(obj.content.value_or("")));
    background_->setToolTip(cycle_tooltip(tr("Hintergrund wechseln"), colour_word(obj.background, Colour::transparent)));
    invert_->setToolTip(toggle_tooltip(tr("Farben umkehren"), obj.invert.value_or(false)));
}

void QrPanel::show_verdict(const QString& line, bool warning, const QString& tooltip)
{
    show_verdict_line(verdict_, line, warning, tooltip);
}

QString QrPanel::content_text() const
{
    return content_->text();
}

}  // namespace lumeva
