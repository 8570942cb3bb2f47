// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barcode_panel.h"

#include "app/entries.h"
#include "app/object_values.h"
#include "app/panel_parts.h"
#include "app/panel_words.h"
#include "model/barcode_content.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>

namespace lumeva {

namespace {


}  // namespace

// Builds the panel from hand-placed rows, passes the user's actions on as signals and shows an
// object's values. No edit is made to an object here: a click or an applied entry leaves as a
// signal, and values come back through refill or the narrower show methods. The type menu relies
// on its items having the same order as ALL_BARCODE_TYPES. The constructor ends with a refill,
// which writes to nearly all the child widgets, so they must be created before it.
BarcodePanel::BarcodePanel(const IconSource& icons, QWidget* parent) : QWidget(parent)
{
    // CONTENT_H is 44 + 2 + 18 = 64 and HEIGHT is 64 + 6 + 44 + 6 + 44 = 164. No layout moves the
    // rows, so a taller row needs new offsets below it and a new HEIGHT.
    setFixedSize(340, HEIGHT);
    QWidget* content = panel_row(this, 0, CONTENT_H);
    content->setObjectName("barcode_content_frame");
    content_ = panel_content_entry(content);
    content_->setObjectName("barcode_content_entry");
    content_->setToolTip(tr("Inhalt des Strichcodes"));
    auto* scan = panel_button(content, 296, icons, "SCAN", "scan_barcode", tr("Strichcode mit der Kamera lesen"));
    scan->setObjectName("btn_barcode_scan");
    missing_ = new QLabel(content);
    missing_->setObjectName("barcode_missing_label");
    missing_->setGeometry(0, 44 + 2, 340, CONTENT_H - 44 - 2);
    missing_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Narrower than the line: the missing digits keep the right end.
    verdict_ = new QLabel(content);
    verdict_->setObjectName("barcode_verdict_label");
    verdict_->setGeometry(0, 44 + 2, 250, CONTENT_H - 44 - 2);
    verdict_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    verdict_->setWordWrap(true);

    QWidget* row1 = panel_row(this, CONTENT_H + 6);
    type_menu_ = new QComboBox(row1);
    type_menu_->setObjectName("barcode_type_menu");
    type_menu_->setToolTip(tr("Art des Strichcodes"));
    type_menu_->setGeometry(0, 0, 136, 44);
    // The item index must equal the array index: the activated handler turns an index into a type
    // and refill turns a type into an index. The key is a string_view, which need not end in a
    // zero byte, so its size is passed along.
    for (const BarcodeType type : ALL_BARCODE_TYPES) {
        const std::string_view key = barcode_type_key(type);
        type_menu_->addItem(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    }
    type_menu_->setFont(QFont("Arial", 12));
    type_menu_->setMinimumContentsLength(11);
    // Its look, with items as tall as the box, comes from the window's style sheet.
    open_as_plain_list(type_menu_);
    // The item rule needs a delegate that follows the style sheet.
    type_menu_->setItemDelegate(new QStyledItemDelegate(type_menu_));
    // The tooltip stays empty here because it names the on or off state, which refill fills in;
    // the background and inversion buttons work the same way.
    show_text_ = panel_button(row1, 140, icons, "TXT", "barcode_text", {});
    show_text_->setObjectName("btn_barcode_show_text");
    auto* smaller = panel_button(row1, 188, icons, "-", "minus", tr("Klartext kleiner"));
    smaller->setObjectName("btn_barcode_font_smaller");
    size_entry_ = panel_entry(row1, 236, "12");
    size_entry_->setObjectName("barcode_font_entry");
    size_entry_->setToolTip(tr("Größe des Klartexts"));
    auto* larger = panel_button(row1, 296, icons, "+", "plus", tr("Klartext größer"));
    larger->setObjectName("btn_barcode_font_larger");

    QWidget* row2 = panel_row(this, CONTENT_H + 6 + 44 + 6);
    background_ = panel_button(row2, 0, icons, "BG", "fill_black", {});
    background_->setObjectName("btn_barcode_background");
    invert_ = panel_button(row2, 48, icons, "INV", "invert", {});
    invert_->setObjectName("btn_barcode_invert");

    connect(content_, &ContentEntry::apply_requested, this, &BarcodePanel::content_edited);
    connect(content_, &ContentEntry::focus_left, this, &BarcodePanel::content_left);
    connect(scan, &QPushButton::clicked, this, &BarcodePanel::scan_requested);
    // QComboBox emits activated for a choice by the user and not for setCurrentIndex, so a refill
    // does not come back as type_chosen. The range check keeps the array access valid.
    connect(type_menu_, &QComboBox::activated, this,
            [this](int index) {
                if (index >= 0 && index < int(ALL_BARCODE_TYPES.size()))
                    emit type_chosen(ALL_BARCODE_TYPES[static_cast<std::size_t>(index)]);
            });
    connect(show_text_, &QPushButton::clicked, this, &BarcodePanel::show_text_toggled);
    // Just the direction goes out; BarcodeEditor adds it to the object's size and clamps the sum.
    connect(smaller, &QPushButton::clicked, this, [this] { emit text_size_stepped(-1); });
    connect(larger, &QPushButton::clicked, this, [this] { emit text_size_stepped(1); });
    connect(size_entry_, &NumberEntry::apply_requested, this, &BarcodePanel::text_size_entered);
    connect(background_, &QPushButton::clicked, this, &BarcodePanel::background_toggled);
    connect(invert_, &QPushButton::clicked, this, &BarcodePanel::invert_toggled);
    refill(LayoutObject{});  // the tooltips before the first object
}

void BarcodePanel::refill(const LayoutObject& obj)
{
    // Unset content is shown as an empty entry.
    show_text(content_, QString::fromStdString(obj.content.value_or("")));
    // Both iterators must come from this one copy, so that their distance is the item index: the
    // third type gives 2.
    const auto types = ALL_BARCODE_TYPES;
    type_menu_->setCurrentIndex(
        static_cast<int>(std::find(types.begin(), types.end(), barcode_type_of(obj)) - types.begin()));
    show_text_size(barcode_text_size_of(obj));
    // Unset means on for the text line and off for the inversion. BarcodeEditor flips the values
    // with the same defaults, so a change to one side must be made on the other too, or the
    // tooltip contradicts the next click.
    show_text_->setToolTip(toggle_tooltip(tr("Klartext unter dem Strichcode"), obj.show_text.value_or(true)));
    background_->setToolTip(cycle_tooltip(tr("Hintergrund wechseln"), colour_word(obj.background, Colour::transparent)));
    invert_->setToolTip(toggle_tooltip(tr("Farben umkehren"), obj.invert.value_or(false)));
    show_missing_digits(&obj);
}

void BarcodePanel::show_missing_digits(const LayoutObject* obj)
{
    // Null is a normal input, since BarcodeEditor passes selected() straight on; without a barcode
    // no old digits may stay visible.
    if (!obj || !obj->is(ObjectType::BARCODE)) {
        missing_->clear();
        return;
    }
    missing_->setText(
        QString::fromStdString(missing_barcode_digits_label(barcode_type_of(*obj), obj->content.value_or(""))));
}

// A refill leaves this label alone, so a verdict stays until the next call replaces it.
void BarcodePanel::show_verdict(const QString& line, bool warning, const QString& tooltip)
{
    show_verdict_line(verdict_, line, warning, tooltip);
}

// The text is handed out unparsed and may be no number; BarcodeEditor parses it and refills the
// panel when it is of no use.
QString BarcodePanel::text_size_text() const
{
    return size_entry_->text();
}

// Changes the entry and not the object. BarcodeEditor also calls it when a step changed nothing,
// so that the entry shows the clamped size.
void BarcodePanel::show_text_size(int size)
{
    show_text(size_entry_, QString::number(size));
}

}  // namespace lumeva
