// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rect_editor.h"

#include "app/colour_cycles.h"
#include "app/object_values.h"
#include "app/rect_panel.h"
#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <algorithm>

namespace lumeva {

RectEditor::RectEditor(PanelContext& context, RectPanel* panel, QObject* parent)
    : PanelEditor(context, ObjectKind::rect, parent), panel_(panel)
{
    Document& doc = document();
    // The next colour is worked out from the object's present one, so the panel need not keep
    // track of where the cycle stands.
    on_edit(panel_, &RectPanel::fill_toggled,
            [&doc](const LayoutObject& obj) { set_fill(doc, obj.id, next_fill(obj.fill)); });
    on_edit(panel_, &RectPanel::stroke_toggled,
            [&doc](const LayoutObject& obj) { set_stroke(doc, obj.id, next_stroke(obj.stroke)); });
    on_edit(panel_, &RectPanel::stroke_width_stepped, [&doc](const LayoutObject& obj, int delta) {
        // The step starts from the object's width, not from the text in the entry, and stops at
        // both ends: at 0 a step of -1 gives 0 again, from 2 a step of 1 gives 3.
        set_stroke_width(doc, obj.id, std::clamp(stroke_width_of(obj) + delta, 0, NUMBER_LIMIT));
    });
    // Text that is no whole number, or that changes nothing, is shown again as
    // the object has it.
    on_entry(panel_, &RectPanel::stroke_width_entered, "rect_stroke", [this, &doc](const LayoutObject& obj) {
        const auto n = parse_whole_number_text(panel_->stroke_width_text().toStdString());
        // The empty result is tested first, so *n is read only when a number was parsed. A
        // negative number counts as 0: -3 sets width 0. When the command reports no change, the
        // refill replaces the typed text with the object's width.
        if (!n || !set_stroke_width(doc, obj.id, std::max(0, *n))) refill_selected();
    });
}

void RectEditor::refill(const LayoutObject& obj)
{
    panel_->refill(obj);
}

}  // namespace lumeva
