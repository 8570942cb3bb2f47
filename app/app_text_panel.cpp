// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/rotation_row.h"
#include "app/text_panel.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"


#include <algorithm>

namespace lumeva {

// Turns what the user does in the text panel into changes of the selected text object, and shows
// that object back in the panel. Signals reach their handlers through _on_edit, _on_entry or
// run_guarded, and the handlers change the object inside _edit, where they look up the selection
// again and do nothing without a text. sync_text_editor_from_object and update_style_buttons carry
// values the other way with refill. While panel_switching_ is not zero, leaving the text box
// applies nothing, so a switch of panels is not taken for typing.
void App::_build_text_panel(QWidget* text_box_holder)
{
    text_panel_ = new TextPanel(icons(), nullptr, text_box_holder);
    TextPanel* p = text_panel_;
    _on_entry(p, &TextPanel::text_edited, "text_box", [this] { sync_free_text(); });
    connect(p, &TextPanel::text_left, this, [this] {
        if (!panel_switching_) _apply_entry("text_box", [this] { sync_free_text(); });
        _entry_left("text_box");
    });
    _on_edit(p, &TextPanel::font_family_toggled, [this] { toggle_font_family(); });
    _on_edit(p, &TextPanel::bold_toggled, [this] { toggle_bold(); });
    _on_edit(p, &TextPanel::italic_toggled, [this] { toggle_italic(); });
    _on_edit(p, &TextPanel::underline_toggled, [this] { toggle_underline(); });
    _on_edit(p, &TextPanel::strike_toggled, [this] { toggle_strike(); });
    // The sign of delta picks the direction and its size is ignored: -3 also makes the font one
    // smaller.
    connect(p, &TextPanel::font_size_stepped, this,
            [this](int delta) { run_guarded([&] { delta < 0 ? free_font_smaller() : free_font_larger(); }); });
    _on_entry(p, &TextPanel::font_size_entered, "free_font", [this] { apply_free_font_entry(); });
    connect(p, &TextPanel::line_spacing_stepped, this,
            [this](int delta) { run_guarded([&] { delta < 0 ? free_gap_smaller() : free_gap_larger(); }); });
    _on_entry(p, &TextPanel::line_spacing_entered, "free_gap", [this] { apply_free_gap_entry(); });
    _on_edit(p, &TextPanel::colour_toggled, [this] { toggle_text_color(); });
    _on_edit(p, &TextPanel::background_toggled, [this] { toggle_text_background(); });
    connect(p, &TextPanel::align_chosen, this,
            [this](const QString& align) { run_guarded([&] { set_free_align(align.toStdString()); }); });
    connect(p->rotation_row(), &RotationRow::turned, this,
            [this](int degrees) { run_guarded([&] { _turn_selected_by(degrees); }); });
    _on_entry(p->rotation_row(), &RotationRow::entered, "free_rotation",
              [this] { _apply_rotation_entry(*text_panel_->rotation_row()); });
}

LayoutObject* App::_selected_text()
{
    // Null for an empty selection and for an object of another type, so callers must test the
    // result before use.
    LayoutObject* obj = store.selected();
    return obj && obj->is(ObjectType::TEXT) ? obj : nullptr;
}

void App::sync_text_editor_from_object()
{
    LayoutObject* obj = _selected_text();
    if (!obj) return;
    // A counter, so switches can nest. An early return between here and the decrement would leave
    // it raised, and text_left would no longer apply the box.
    ++panel_switching_;
    // Rounded before both refills, so the panel and the rotation row read the same angle.
    obj->rotation = _round_rotation(obj->rotation);
    text_panel_->refill(*obj);
    rotation_row_->refill(*obj);
    --panel_switching_;
}

void App::update_style_buttons()
{
    if (const LayoutObject* obj = _selected_text())
        text_panel_->refill(*obj);
    else
        text_panel_->clear();
}

void App::sync_free_text()
{
    // A locked box shows a note, not the text: there is nothing to take from it.
    if (text_panel_->text_locked()) return;
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->text = text_panel_->text().toStdString();
    }, "text_box");
}

void App::free_font_smaller()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        // Stops at 0: a size of 1 becomes 0, and 0 gives max(0, -1), which is 0 again.
        obj->font_size = std::max(0, font_size_of(*obj) - 1);
    });
}

void App::free_font_larger()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        // At NUMBER_LIMIT the step changes nothing, since min takes the limit over limit + 1.
        obj->font_size = std::min(font_size_of(*obj) + 1, NUMBER_LIMIT);
    });
}

void App::apply_free_font_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_text();
            if (!obj) return;
            // Text that does not parse leaves the object as it was; a parsed -5 is stored as 0.
            if (const auto n = parse_whole_number_text(text_panel_->font_size_text().toStdString())) obj->font_size = std::max(0, *n);
        }))
        _refill_selected_panel();
}

void App::free_gap_smaller()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->line_spacing = std::max(0, line_spacing_of(*obj) - 1);
    });
}

void App::free_gap_larger()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->line_spacing = std::min(line_spacing_of(*obj) + 1, NUMBER_LIMIT);
    });
}

void App::apply_free_gap_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_text();
            if (!obj) return;
            // Same rule as for the font size: no number means no change, and a negative one
            // becomes 0.
            if (const auto n = parse_whole_number_text(text_panel_->line_spacing_text().toStdString())) obj->line_spacing = std::max(0, *n);
        }))
        _refill_selected_panel();
}

void App::toggle_font_family()
{
    LayoutObject* obj = _selected_text();
    if (!obj) return;
    // An unset family counts as "sans", so the first toggle gives "serif".
    const std::string current = normalize_font_family(obj->font_family ? obj->font_family : std::string("sans"));
    change_font_family(current == "sans" ? "serif" : "sans");
}

void App::change_font_family(const std::string& value)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        // Normalised before it is stored, so toggle_font_family compares like with like later.
        obj->font_family = normalize_font_family(std::optional<std::string>(value));
    });
}

namespace {

void _toggle(std::optional<bool>& flag)
{
    // Unset counts as off: the flag goes from unset to true, then false, then true, and does not
    // return to unset.
    flag = !flag.value_or(false);
}

}  // namespace

void App::toggle_bold()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->bold);
    });
}

void App::toggle_italic()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->italic);
    });
}

void App::toggle_underline()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->underline);
    });
}

void App::toggle_strike()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        _toggle(obj->strike);
    });
}

void App::toggle_text_color()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        const std::string current = obj->text_color.value_or("black");
        // Unset counts as black and turns white; a colour other than black, not just white, turns
        // black.
        obj->text_color = current == "black" ? "white" : "black";
    });
}

void App::toggle_text_background()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        // The next value depends on the present one, so repeated clicks walk through the
        // backgrounds.
        obj->background = next_background(obj->background);
    });
}

void App::set_free_align(const std::string& align)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        obj->align = align;
    });
}

}  // namespace lumeva
