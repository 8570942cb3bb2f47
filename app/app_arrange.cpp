// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "edit/commands.h"
#include "edit/group_commands.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <QPushButton>

// Arrangement of the selection: nudging, aligning, centring, spacing and
// restacking, from the action rows and the arrow keys. Each runs the
// document's command on all selected objects, as one step.
namespace lumeva {

void App::_nudge_selected(int dx, int dy)
{
    nudge_objects(document(), _selected_ids(), dx, dy);
}

void App::_place_selected(Placement placement)
{
    align_objects(document(), _selected_ids(), placement);
}

void App::_restack_selected(Restack restack)
{
    restack_objects(document(), _selected_ids(), restack);
}

void App::_distribute_selected(Axis axis)
{
    distribute_objects(document(), _selected_ids(), axis);
}

void App::_enable_distribute()
{
    const bool row = store.selection().size() >= 3;
    for (QPushButton* button : {btn_distribute_h_main, btn_distribute_v_main})
        if (button) button->setEnabled(row);
}

}  // namespace lumeva
