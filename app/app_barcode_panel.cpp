// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/entries.h"
#include "edit/object_editing.h"
#include "model/barcode_content.h"
#include "model/layout_fields.h"
#include "model/value_cleaning.h"


#include <algorithm>

// The barcode panel: content entry with its filter, scan button and
// missing-digits label, the type menu, the human-readable line (on or off, its
// size), background and inversion.
namespace lumeva {

// Stores the panel in barcode_panel_ before any signal is connected, because the handlers read
// that member when they run. Signals that carry a value, the type and the size step, are connected
// directly and wrapped in run_guarded; the others go through _on_entry, which also takes the
// entry's key, or _on_edit.
void App::_build_barcode_panel()
{
    BarcodePanel* p = barcode_panel_ = new BarcodePanel(icons(), nullptr);
    _on_entry(p, &BarcodePanel::content_edited, "barcode_content", [this] { apply_barcode_content(); });
    connect(p, &BarcodePanel::content_left, this, [this] {
        _entry_left("barcode_content");
        // A field left unfinished in the entry goes; the entry shows the content again.
        if (const LayoutObject* obj = _selected_of(ObjectType::BARCODE)) {
            // A counter, not a flag: each write into the panel raises it and lowers it again, so a
            // nested fill cannot bring it back to zero before the outer one is done.
            ++panel_switching_;
            show_text(barcode_panel_->content_entry(), QString::fromStdString(obj->content.value_or("")));
            --panel_switching_;
        }
    });
    _on_edit(p, &BarcodePanel::scan_requested, [this] { scan_barcode_with_camera(); });
    connect(p, &BarcodePanel::type_chosen, this,
            [this](BarcodeType type) { run_guarded([&] { apply_barcode_type(type); }); });
    _on_edit(p, &BarcodePanel::show_text_toggled, [this] { apply_barcode_show_text(); });
    connect(p, &BarcodePanel::text_size_stepped, this,
            [this](int delta) { run_guarded([&] { barcode_font_change(delta); }); });
    _on_entry(p, &BarcodePanel::text_size_entered, "barcode_font", [this] { apply_barcode_font_entry(); });
    _on_edit(p, &BarcodePanel::background_toggled, [this] { barcode_toggle_background(); });
    _on_edit(p, &BarcodePanel::invert_toggled, [this] { barcode_toggle_invert(); });
}

// Fills the panel from the selected object and changes nothing in the layout. With no barcode
// selected the panel keeps what it shows.
void App::sync_barcode_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::BARCODE);
    if (!obj) return;
    ++panel_switching_;
    barcode_panel_->refill(*obj);
    _fill_rotation_row(*obj);
    --panel_switching_;
}

// A null obj stands for the store's current selection; apply_barcode_content passes the object it
// is editing.
void App::update_barcode_missing_label(const LayoutObject* obj)
{
    barcode_panel_->show_missing_digits(obj ? obj : store.selected());
}

// Filters the entry's text for the object's type, stores the result and writes it back into the
// entry if it differs. Where the type takes digits but no braces, "12{{EA34" with the cursor after
// "EA" splits into "12", the pending "{{EA" and "34": the content becomes "1234", while the entry
// goes on showing "12{{EA34".
void App::apply_barcode_content()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        ContentEntry* entry = barcode_panel_->content_entry();
        const QString typed = entry->text();
        const int cursor = entry->cursorPosition();
        const BarcodeType type = barcode_type_of(*obj);
        // A field being typed ("{{EA" before the cursor) stays in the entry until
        // it is whole, though the type cannot encode its braces; the content
        // holds the text without it meanwhile.
        const std::string before_cursor = typed.left(cursor).toStdString();
        const std::size_t unfinished = unfinished_field_length(before_cursor);
        const std::string before_kept = before_cursor.substr(0, before_cursor.size() - unfinished);
        const std::string pending = before_cursor.substr(before_kept.size());
        const std::string kept = filter_barcode_content(type, before_kept + typed.mid(cursor).toStdString());
        // Pending text that the filter lets through whole needs no special care and is stored like
        // any other content.
        const bool keeps_pending = !pending.empty() && filter_barcode_content(type, pending) != pending;
        obj->content = keeps_pending ? kept : filter_barcode_content(type, typed.toStdString());
        const std::string& stored = *obj->content;
        // A rejected character vanishes from the entry at once; the cursor stays
        // where the typing was, less what was removed before it.
        const std::size_t at = std::min(filter_barcode_content(type, keeps_pending ? before_kept : before_cursor).size(),
                                        stored.size());
        const QString shown = keeps_pending ? QString::fromStdString(stored.substr(0, at) + pending + stored.substr(at))
                                            : QString::fromStdString(stored);
        if (typed != shown) {
            // at counts UTF-8 bytes but the entry counts QString characters, so the text before
            // the cursor is converted back and measured there.
            const int shown_cursor = QString::fromStdString(stored.substr(0, at) + (keeps_pending ? pending : "")).size();
            ++panel_switching_;
            entry->setText(shown);
            entry->setCursorPosition(std::clamp(shown_cursor, 0, int(shown.size())));
            --panel_switching_;
        }
        update_barcode_missing_label(obj);
    }, "barcode_content");
}

// The type is set first because apply_barcode_content reads it from the object. That call then
// filters the text in the entry, not the stored content, for the new type. Both edits carry the
// same key.
void App::apply_barcode_type(BarcodeType value)
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->barcode_type = value;
        apply_barcode_content();
    }, "barcode_content");
}

// An unset value counts as shown, so the first toggle stores false.
void App::apply_barcode_show_text()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->show_text = !obj->show_text.value_or(true);
    });
}

// Steps from the size barcode_text_size_of reports, so an object without a stored size can be
// stepped too. The result stays between MIN_BARCODE_TEXT_SIZE and NUMBER_LIMIT.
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
            // Text that is no whole number leaves the size alone; a number below the minimum is
            // raised to it.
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

// Unset counts as not inverted, the opposite default to show_text, so the first toggle stores
// true.
void App::barcode_toggle_invert()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::BARCODE);
        if (!obj) return;
        obj->invert = !obj->invert.value_or(false);
    });
}

}  // namespace lumeva
