// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/text_editor.h"

#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/text_panel.h"
#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <algorithm>

namespace lumeva {

// Turns the signals of the text panel into edits of the selected text object. The constructor
// makes all the connections; each handler receives the object, works out the new value from the
// stored one, with a default where a field is unset, and passes it to an edit function together
// with the document and the object's id. Typed values are read back from the panel when their
// signal arrives. Where an edit changes nothing, the panel is refilled, so that it shows the
// object and not the attempt.
TextEditor::TextEditor(PanelContext& context, TextPanel* panel, QObject* parent)
    : PanelEditor(context, ObjectKind::text, parent), panel_(panel)
{
    TextPanel* p = panel_;
    // The handlers hold this reference, so the document must outlive the connections made here.
    Document& doc = document();
    on_entry(p, &TextPanel::text_edited, "text_box", [this](const LayoutObject&) { _take_text(); });
    // Takes the text once more on leaving, for changes that no text_edited signal reported, but
    // not while the context is switching. The entry is reported as left in both cases, and only
    // after the text was taken. The name "text_box" must be the same in all three places.
    connect(p, &TextPanel::text_left, this, [this] {
        if (!this->context().switching()) apply_entry("text_box", [this](const LayoutObject&) { _take_text(); });
        this->context().entry_left("text_box");
    });

    // An unset family counts as sans, so the first click gives serif.
    on_edit(p, &TextPanel::font_family_toggled, [&doc](const LayoutObject& obj) {
        const FontFamily current = obj.font_family.value_or(FontFamily::sans);
        set_font_family(doc, obj.id, current == FontFamily::sans ? FontFamily::serif : FontFamily::sans);
    });
    // Builds the handler for one on/off style. The signal, style and member pointer are copied
    // into it, because these parameters are gone when the click comes.
    const auto style = [&](void (TextPanel::*signal)(), TextStyle which, std::optional<bool> LayoutObject::*field) {
        on_edit(p, signal, [&doc, which, field](const LayoutObject& obj) {
            // An unset style counts as off, so the first click switches it on.
            set_text_style(doc, obj.id, which, !(obj.*field).value_or(false));
        });
    };
    style(&TextPanel::bold_toggled, TextStyle::bold, &LayoutObject::bold);
    style(&TextPanel::italic_toggled, TextStyle::italic, &LayoutObject::italic);
    style(&TextPanel::underline_toggled, TextStyle::underline, &LayoutObject::underline);
    style(&TextPanel::strike_toggled, TextStyle::strike, &LayoutObject::strike);

    on_edit(p, &TextPanel::font_size_stepped, [&doc](const LayoutObject& obj, int delta) {
        // Steps stop at the ends of the range: size 0 with delta -1 stays 0.
        set_font_size(doc, obj.id, std::clamp(font_size_of(obj) + delta, 0, NUMBER_LIMIT));
    });
    // Text that is no whole number, or that changes nothing, is shown again as
    // the object has it.
    on_entry(p, &TextPanel::font_size_entered, "free_font", [this, &doc](const LayoutObject& obj) {
        const auto n = parse_whole_number_text(panel_->font_size_text().toStdString());
        // The test of n comes first, so an entry that did not parse is never dereferenced.
        // Negative numbers become 0.
        if (!n || !set_font_size(doc, obj.id, std::max(0, *n))) refill_selected();
    });
    on_edit(p, &TextPanel::line_spacing_stepped, [&doc](const LayoutObject& obj, int delta) {
        set_line_spacing(doc, obj.id, std::clamp(line_spacing_of(obj) + delta, 0, NUMBER_LIMIT));
    });
    on_entry(p, &TextPanel::line_spacing_entered, "free_gap", [this, &doc](const LayoutObject& obj) {
        const auto n = parse_whole_number_text(panel_->line_spacing_text().toStdString());
        if (!n || !set_line_spacing(doc, obj.id, std::max(0, *n))) refill_selected();
    });

    on_edit(p, &TextPanel::colour_toggled, [&doc](const LayoutObject& obj) {
        // Unset counts as black, so the first click gives white.
        const TextColour current = obj.text_color.value_or(TextColour::black);
        set_text_colour(doc, obj.id, current == TextColour::black ? TextColour::white : TextColour::black);
    });
    on_edit(p, &TextPanel::background_toggled,
            [&doc](const LayoutObject& obj) { set_background(doc, obj.id, next_background(obj.background)); });
    on_edit(p, &TextPanel::align_chosen,
            [&doc](const LayoutObject& obj, TextAlign align) { set_text_align(doc, obj.id, align); });
    // A change that changes nothing (the box already as asked) is shown again as it is.
    on_edit(p, &TextPanel::box_toggled, [this, &doc](const LayoutObject& obj, bool on) {
        // The check box has already flipped itself when the click arrives, so an unchanged object
        // must be shown again.
        if (!set_text_box(doc, obj.id, on)) refill_selected();
    });
    on_edit(p, &TextPanel::fit_chosen, [this, &doc](const LayoutObject& obj, TextFit fit) {
        // The list likewise already shows the new choice.
        if (!set_text_fit(doc, obj.id, fit)) refill_selected();
    });
    on_edit(p, &TextPanel::valign_chosen,
            [&doc](const LayoutObject& obj, TextValign valign) { set_text_valign(doc, obj.id, valign); });
}

void TextEditor::_take_text()
{
    // A locked box shows a note, not the text: there is nothing to take from it.
    if (panel_->text_locked()) return;
    // Does nothing without a selection. Gesture::drag goes with each call, so that typing forms
    // one undo step instead of one per key.
    if (const LayoutObject* obj = selected()) set_text(document(), obj->id, panel_->text().toStdString(), Gesture::drag);
}

void TextEditor::refill(const LayoutObject& obj)
{
    panel_->refill(obj);
}

void TextEditor::cleared()
{
    panel_->clear();
}

}  // namespace lumeva
