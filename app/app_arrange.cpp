#include "app/app.h"

#include "render/object_editing.h"

namespace lumeva {

// Nudging: the selected object moves by (dx, dy) display pixels, without
// clamping to the display.
void App::common_nudge(int dx, int dy)
{
    LayoutObject* obj = store.selected();
    if (!obj) return;
    nudge(*obj, dx, dy);
    update_preview();
}

// Turning, aligning, centring and restacking from the action rows and the
// rotation controls. Not built yet: these commands change nothing.
void App::common_rotate_fine(int) {}
void App::apply_common_rotation_entry() {}
void App::apply_free_rotation_entry() {}
void App::align_selected_left() {}
void App::common_center_horizontal() {}
void App::align_selected_right() {}
void App::align_selected_top() {}
void App::common_center_vertical() {}
void App::align_selected_bottom() {}
void App::bring_selected_to_front() {}
void App::move_selected_forward() {}
void App::move_selected_backward() {}
void App::send_selected_to_back() {}

}  // namespace lumeva
