// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "edit/commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

// Arrangement of the selected object: nudging, aligning, centring and
// restacking, from the action rows and the arrow keys.
// Each runs the document's command on the selected object.
namespace lumeva {

void App::_nudge_selected(int dx, int dy)
{
    if (const auto& id = store.selected_object_id()) nudge_object(document(), *id, dx, dy);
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
