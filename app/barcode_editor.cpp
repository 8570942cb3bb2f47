// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/barcode_editor.h"

#include "app/barcode_panel.h"
#include "app/colour_cycles.h"
#include "app/entries.h"
#include "app/object_values.h"
#include "camera/camera_scanner.h"
#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/barcode_content.h"
#include "model/layout_fields.h"
#include "model/unicode_text.h"
#include "model/value_cleaning.h"

#include <algorithm>

namespace lumeva {

namespace {

// What a barcode's content entry holds after filtering: the content the record
// takes, the text the entry shows (a field still being typed before the cursor
// stays in it, though the type cannot encode its braces) and the cursor there.
struct FilteredBarcodeEntry {
    std::string content;
    QString shown;
    int cursor = 0;
};
// Filters the entry's text for the barcode type (as barcode_type_of gives it);
// a rejected character vanishes and the cursor stays where the typing was, less
// what was removed before it.
FilteredBarcodeEntry filter_barcode_entry(BarcodeType type, const QString& typed, int cursor)
{
    // A field being typed ("{{EA" before the cursor) stays in the entry until it
    // is whole; the content holds the text without it meanwhile.
    const std::string before_cursor = typed.left(cursor).toStdString();
    const std::size_t unfinished = unfinished_field_length(before_cursor);
    const std::string before_kept = before_cursor.substr(0, before_cursor.size() - unfinished);
    const std::string pending = before_cursor.substr(before_kept.size());
    const bool keeps_pending = !pending.empty() && filter_barcode_content(type, pending) != pending;
    FilteredBarcodeEntry out;
    out.content = keeps_pending ? filter_barcode_content(type, before_kept + typed.mid(cursor).toStdString())
                                : filter_barcode_content(type, typed.toStdString());
    const std::string& stored = out.content;
    const std::size_t at =
        std::min(filter_barcode_content(type, keeps_pending ? before_kept : before_cursor).size(), stored.size());
    out.shown = keeps_pending ? QString::fromStdString(stored.substr(0, at) + pending + stored.substr(at))
                              : QString::fromStdString(stored);
    out.cursor = std::clamp(int(QString::fromStdString(stored.substr(0, at) + (keeps_pending ? pending : "")).size()),
                            0, int(out.shown.size()));
    return out;
}

}  // namespace

BarcodeEditor::BarcodeEditor(PanelContext& context, BarcodePanel* panel, CameraScanner& scanner, QObject* parent)
    : PanelEditor(context, ObjectKind::barcode, parent), panel_(panel), scanner_(scanner)
{
    BarcodePanel* p = panel_;
    Document& doc = document();
    on_entry(p, &BarcodePanel::content_edited, "barcode_content", [this, &doc](const LayoutObject& obj) {
        const std::string content = _filter_entry(barcode_type_of(obj));
        set_content(doc, obj.id, content, Gesture::drag);
        panel_->show_missing_digits(selected());
    });
    connect(p, &BarcodePanel::content_left, this, [this] {
        this->context().entry_left("barcode_content");
        // A field left unfinished in the entry goes; the entry shows the content again.
        if (const LayoutObject* obj = selected()) {
            PanelContext::Switching switching(this->context());
            show_text(panel_->content_entry(), QString::fromStdString(obj->content.value_or("")));
        }
    });
    on_edit(p, &BarcodePanel::scan_requested, [this](const LayoutObject&) { _scan(); });
    // The new type with the entry's text as that type allows it, in one step.
    on_edit(p, &BarcodePanel::type_chosen, [this, &doc](const LayoutObject& obj, BarcodeType type) {
        const std::string content = _filter_entry(type);
        set_barcode_type(doc, obj.id, type, content);
        panel_->show_missing_digits(selected());
    });
    on_edit(p, &BarcodePanel::show_text_toggled,
            [&doc](const LayoutObject& obj) { set_show_text(doc, obj.id, !obj.show_text.value_or(true)); });
    on_edit(p, &BarcodePanel::text_size_stepped, [this, &doc](const LayoutObject& obj, int delta) {
        const int size = std::clamp(barcode_text_size_of(obj) + delta, MIN_BARCODE_TEXT_SIZE, NUMBER_LIMIT);
        if (!set_code_text_size(doc, obj.id, size)) panel_->show_text_size(size);
    });
    // Text that is no whole number, or that changes nothing, is shown again as
    // the object has it.
    on_entry(p, &BarcodePanel::text_size_entered, "barcode_font", [this, &doc](const LayoutObject& obj) {
        const auto n = parse_whole_number_text(panel_->text_size_text().toStdString());
        if (!n || !set_code_text_size(doc, obj.id, std::max(MIN_BARCODE_TEXT_SIZE, *n))) refill_selected();
    });
    on_edit(p, &BarcodePanel::background_toggled,
            [&doc](const LayoutObject& obj) { set_background(doc, obj.id, next_background(obj.background)); });
    on_edit(p, &BarcodePanel::invert_toggled,
            [&doc](const LayoutObject& obj) { set_invert(doc, obj.id, !obj.invert.value_or(false)); });
}

std::string BarcodeEditor::_filter_entry(BarcodeType type)
{
    ContentEntry* entry = panel_->content_entry();
    const QString typed = entry->text();
    const FilteredBarcodeEntry filtered = filter_barcode_entry(type, typed, entry->cursorPosition());
    if (typed != filtered.shown) {
        PanelContext::Switching switching(context());
        entry->setText(filtered.shown);
        entry->setCursorPosition(filtered.cursor);
    }
    return filtered.content;
}

void BarcodeEditor::_scan()
{
    const ScanOutcome outcome = scanner_.scan_barcode();
    if (outcome.failed()) {
        context().show_error(QString::fromStdString(outcome.message));
        return;
    }
    if (!outcome.read()) return;
    // Events ran during the scan: look the object up again.
    const LayoutObject* obj = selected();
    if (!obj) return;
    const BarcodeScanApplication a =
        barcode_scan_application(outcome.text, outcome.barcode_type, obj->barcode_type.value_or(BarcodeType::code128));
    // One step: the content and type as read, then filtered as if typed.
    {
        PanelContext::Switching switching(context());
        panel_->content_entry()->setText(QString::fromStdString(a.content));
    }
    const BarcodeType type = a.barcode_type ? *a.barcode_type : barcode_type_of(*obj);
    const std::string content = _filter_entry(type);
    set_scanned_code(document(), obj->id, content, a.barcode_type);
    panel_->show_missing_digits(selected());
}

void BarcodeEditor::refill(const LayoutObject& obj)
{
    panel_->refill(obj);
}

}  // namespace lumeva
