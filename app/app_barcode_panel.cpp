#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/entries.h"
#include "edit/object_editing.h"
#include "model/barcode_content.h"
#include "model/value_cleaning.h"


#include <algorithm>

// The barcode panel: content entry with its filter, scan button and
// missing-digits label, the type menu, the human-readable line (on or off, its
// size), background and inversion.
namespace lumeva {

void App::_build_barcode_panel()
{
    BarcodePanel* p = barcode_panel_ = new BarcodePanel(icons(), nullptr);
    _on_entry(p, &BarcodePanel::content_edited, "barcode_content", [this] { apply_barcode_content(); });
    connect(p, &BarcodePanel::content_left, this, [this] { _entry_left("barcode_content"); });
    _on_edit(p, &BarcodePanel::scan_requested, [this] { scan_barcode_with_camera(); });
    connect(p, &BarcodePanel::type_chosen, this,
            [this](const QString& type) { run_guarded([&] { apply_barcode_type(type); }); });
    _on_edit(p, &BarcodePanel::show_text_toggled, [this] { apply_barcode_show_text(); });
    connect(p, &BarcodePanel::text_size_stepped, this,
            [this](int delta) { run_guarded([&] { barcode_font_change(delta); }); });
    _on_entry(p, &BarcodePanel::text_size_entered, "barcode_font", [this] { apply_barcode_font_entry(); });
    _on_edit(p, &BarcodePanel::background_toggled, [this] { barcode_toggle_background(); });
    _on_edit(p, &BarcodePanel::invert_toggled, [this] { barcode_toggle_invert(); });
}

void App::sync_barcode_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::BARCODE);
    if (!obj) return;
    ++panel_switching_;
    barcode_panel_->refill(*obj);
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::update_barcode_missing_label(const LayoutObject* obj)
{
    barcode_panel_->show_missing_digits(obj ? obj : store.selected());
}

void App::apply_barcode_content()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        ContentEntry* entry = barcode_panel_->content_entry();
        const QString typed = entry->text();
        const std::string kept = filter_barcode_content(barcode_type_of(*obj), typed.toStdString());
        obj->content = kept;
        const QString shown = QString::fromStdString(kept);
        if (typed != shown) {
            // A rejected character vanishes from the entry at once; the cursor
            // stays where the typing was, less what was removed before it.
            const int cursor = entry->cursorPosition();
            const QString before_cursor = typed.left(cursor);
            const std::string kept_before = filter_barcode_content(barcode_type_of(*obj), before_cursor.toStdString());
            const int removed_before = int(before_cursor.size() - QString::fromStdString(kept_before).size());
            ++panel_switching_;
            entry->setText(shown);
            entry->setCursorPosition(std::clamp(cursor - removed_before, 0, int(shown.size())));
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
        obj->text_size = std::clamp(barcode_text_size_of(*obj) + delta, MIN_BARCODE_TEXT_SIZE, NUMBER_LIMIT);
        barcode_panel_->show_text_size(barcode_text_size_of(*obj));
    });
}

void App::apply_barcode_font_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_of(ObjectType::BARCODE);
            if (!obj) return;
            if (const auto n = parse_whole_number_text(barcode_panel_->text_size_text().toStdString()))
                obj->text_size = std::max(MIN_BARCODE_TEXT_SIZE, *n);
            barcode_panel_->show_text_size(barcode_text_size_of(*obj));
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
