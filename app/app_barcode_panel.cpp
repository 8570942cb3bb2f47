#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/entries.h"
#include "edit/object_editing.h"
#include "model/barcode_content.h"
#include "model/value_cleaning.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

// The barcode panel: content entry with its filter, scan button and
// missing-digits label, the type menu, the human-readable line (on or off, its
// size), background and inversion.
namespace lumeva {

namespace {

constexpr int DEFAULT_TEXT_SIZE = 12;
constexpr int MIN_TEXT_SIZE = 6;
const char* const BARCODE_TYPES[] = {"code128", "code39", "ean13", "ean8", "itf"};

int _text_size_of(const LayoutObject& obj)
{
    return obj.text_size ? trunc_whole(*obj.text_size).value_or(DEFAULT_TEXT_SIZE) : DEFAULT_TEXT_SIZE;
}

std::string _type_of(const LayoutObject& obj)
{
    return QString::fromStdString(obj.barcode_type.value_or("code128")).toLower().toStdString();
}

}  // namespace

void App::_build_barcode_panel()
{
    QWidget* box = barcode_only_frame->findChild<QWidget*>("barcode_only_frame_box");
    auto* content = new QWidget(box);
    content->setObjectName("barcode_content_frame");
    content->setGeometry(0, 0, 340, BARCODE_CONTENT_H);
    barcode_content_entry = _content_entry(content, [this] { apply_barcode_content(); });
    btn_barcode_scan = _row_button(content, 296, "SCAN", "scan_barcode", [this] { scan_barcode_with_camera(); });
    barcode_missing_label = new QLabel(content);
    barcode_missing_label->setObjectName("barcode_missing_label");
    barcode_missing_label->setGeometry(0, 44 + 2, 340, BARCODE_CONTENT_H - 44 - 2);
    barcode_missing_label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int row1_y = BARCODE_CONTENT_H + 6;
    auto* row1 = new QWidget(box);
    row1->setGeometry(0, row1_y, 340, 44);
    barcode_type_menu = new QComboBox(row1);
    barcode_type_menu->setObjectName("barcode_type_menu");
    barcode_type_menu->setGeometry(0, 0, 136, 44);
    for (const char* type : BARCODE_TYPES) barcode_type_menu->addItem(QString::fromLatin1(type));
    barcode_type_menu->setFont(QFont("Arial", 12));
    barcode_type_menu->setMinimumContentsLength(11);
    barcode_type_menu->setStyleSheet(
        "QComboBox { background: #ffffff; padding: 10px 8px 10px 8px; border: 1px solid #DEDCE0; }"
        "QComboBox QAbstractItemView { background: #DEDCE0; selection-background-color: #DEDCE0;"
        " selection-color: black; font: 12pt \"Arial\"; }");
    connect(barcode_type_menu, &QComboBox::activated, this, [this](int index) {
        run_guarded([this, index] { apply_barcode_type(barcode_type_menu->itemText(index)); });
    });
    btn_barcode_show_text = _row_button(row1, 140, "TXT", "text", [this] { apply_barcode_show_text(); });
    btn_barcode_font_smaller = _row_button(row1, 188, "-", "minus", [this] { barcode_font_change(-1); });
    barcode_font_entry = _row_entry(row1, 236, "12", [this] { apply_barcode_font_entry(); });
    btn_barcode_font_larger = _row_button(row1, 296, "+", "plus", [this] { barcode_font_change(1); });

    auto* row2 = new QWidget(box);
    row2->setGeometry(0, row1_y + 44 + 6, 340, 44);
    btn_barcode_background = _row_button(row2, 0, "BG", "fill_black", [this] { barcode_toggle_background(); });
    btn_barcode_invert = _row_button(row2, 48, "INV", "image", [this] { barcode_toggle_invert(); });
}

void App::sync_barcode_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::BARCODE);
    if (!obj) return;
    ++panel_switching_;
    show_text(barcode_content_entry, QString::fromStdString(obj->content.value_or("")));
    const int index = barcode_type_menu->findText(QString::fromStdString(_type_of(*obj)));
    // A type the menu does not list leaves it as it was; the rasterizer decides.
    if (index >= 0) barcode_type_menu->setCurrentIndex(index);
    show_text(barcode_font_entry, QString::number(_text_size_of(*obj)));
    _fill_rotation_row(*obj);
    --panel_switching_;
    update_barcode_missing_label(obj);
}

void App::update_barcode_missing_label(const LayoutObject* obj)
{
    if (!obj) obj = store.selected();
    if (!obj || !obj->is(ObjectType::BARCODE)) {
        barcode_missing_label->clear();
        return;
    }
    barcode_missing_label->setText(
        QString::fromStdString(missing_barcode_digits_label(_type_of(*obj), obj->content.value_or(""))));
}

void App::apply_barcode_content()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        const QString typed = barcode_content_entry->text();
        const std::string kept = filter_barcode_content(_type_of(*obj), typed.toStdString());
        obj->content = kept;
        const QString shown = QString::fromStdString(kept);
        if (typed != shown) {
            // A rejected character vanishes from the entry at once; the cursor
            // stays where the typing was, less what was removed before it.
            const int cursor = barcode_content_entry->cursorPosition();
            const int removed_before = static_cast<int>(
                typed.left(cursor).size() -
                QString::fromStdString(filter_barcode_content(_type_of(*obj), typed.left(cursor).toStdString())).size());
            ++panel_switching_;
            barcode_content_entry->setText(shown);
            barcode_content_entry->setCursorPosition(std::clamp(cursor - removed_before, 0, int(shown.size())));
            --panel_switching_;
        }
        update_barcode_missing_label(obj);
    }, "barcode_content");
}

void App::apply_barcode_type(const QString& value)
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->barcode_type = value.toLower().toStdString();
        apply_barcode_content();
    }, "barcode_content");
}

void App::apply_barcode_show_text()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->show_text = !obj->show_text.value_or(true);
    });
}

void App::barcode_font_change(int delta)
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->text_size = std::clamp(_text_size_of(*obj) + delta, MIN_TEXT_SIZE, NUMBER_LIMIT);
        barcode_font_entry->setText(QString::number(_text_size_of(*obj)));
    });
}

void App::apply_barcode_font_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_of(ObjectType::BARCODE);
            if (!obj) return;
            if (const auto n = parse_whole_number_text(barcode_font_entry->text().toStdString()))
                obj->text_size = std::max(MIN_TEXT_SIZE, *n);
            barcode_font_entry->setText(QString::number(_text_size_of(*obj)));
        }))
        _refill_selected_panel();
}

void App::barcode_toggle_background()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->background = next_background(obj->background);
    });
}

void App::barcode_toggle_invert()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->invert = !obj->invert.value_or(false);
    });
}

}  // namespace lumeva
