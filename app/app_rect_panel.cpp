// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/rect_panel.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <algorithm>

// The rectangle panel: fill and outline colours and the outline width.
namespace lumeva {

// Links the rectangle panel to the selected rectangle. The colour buttons step to the next colour,
// while the outline width can be stepped or typed; both ways keep it from going below zero. The
// object is looked up inside each edit, so without a selected rectangle nothing is written.
void App::_build_rect_panel()
{
    rect_panel_ = new RectPanel(icons(), nullptr);
    _on_edit(rect_panel_, &RectPanel::fill_toggled, [this] { rect_toggle_fill(); });
    _on_edit(rect_panel_, &RectPanel::stroke_toggled, [this] { rect_toggle_stroke(); });
    connect(rect_panel_, &RectPanel::stroke_width_stepped, this,
            [this](int delta) { run_guarded([&] { rect_stroke_change(delta); }); });
    _on_entry(rect_panel_, &RectPanel::stroke_width_entered, "rect_stroke", [this] { apply_rect_stroke_entry(); });
}

void App::sync_rect_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::RECT);
    if (!obj) return;
    // Covers the rotation row too, as both are filled from the same object.
    ++panel_switching_;
    rect_panel_->refill(*obj);
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::rect_toggle_fill()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        obj->fill = next_fill(obj->fill);
    });
}

void App::rect_toggle_stroke()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        obj->stroke = next_stroke(obj->stroke);
    });
}

void App::rect_stroke_change(int delta)
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        // Stepping starts from the width in effect and stops at both ends: 2 with a step of -3
        // gives 0, not -1.
        obj->stroke_width = std::clamp(stroke_width_of(*obj) + delta, 0, NUMBER_LIMIT);
    });
}

void App::apply_rect_stroke_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_of(ObjectType::RECT);
            if (!obj) return;
            // Text that does not parse leaves the width alone, and a parsed -4 is stored as 0. If
            // the width was 0 already, nothing changes and the refill puts the 0 back in the
            // entry.
            if (const auto n = parse_whole_number_text(rect_panel_->stroke_width_text().toStdString()))
                obj->stroke_width = std::max(0, *n);
        }))
        _refill_selected_panel();
}

}  // namespace lumeva
