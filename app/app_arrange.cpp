// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/rotation_row.h"
#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

// Arrangement of the selected object: nudging, turning, aligning, centring and
// restacking, from the action rows, the rotation controls and the arrow keys.
// Each runs the document's command on the selected object.
namespace lumeva {

void App::_nudge_selected(int dx, int dy)
{
    if (const auto& id = store.selected_object_id()) nudge_object(document(), *id, dx, dy);
}

void App::_turn_selected_by(int delta)
{
    if (const LayoutObject* obj = store.selected()) turn_object(document(), obj->id, obj->rotation.value_or(0.0) + delta);
}

void App::_apply_rotation_entry(const RotationRow& row)
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    // Text that is no number, or that changes nothing, is shown again as the
    // object has it.
    const auto value = parse_rotation_text(row.entry_text().toStdString());
    if (!value || !turn_object(document(), obj->id, *value)) _refill_selected_panel();
}

void App::_place_selected(Placement placement)
{
    if (const auto& id = store.selected_object_id()) place_object(document(), *id, placement);
}

void App::_restack_selected(Restack restack)
{
    if (const auto& id = store.selected_object_id()) restack_object(document(), *id, restack);
}

}  // namespace lumeva
