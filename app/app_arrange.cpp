// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/entries.h"
#include "app/rotation_row.h"
#include "app/text_panel.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

// Arrangement of the selected object: nudging, turning, aligning, centring and
// restacking, from the action rows, the rotation controls and the arrow keys.
namespace lumeva {

namespace {

bool _is_shape(const LayoutObject& obj)
{
    switch (obj.type) {
    case ObjectKind::text: return false;
    case ObjectKind::rect:
    case ObjectKind::image:
    case ObjectKind::qr:
    case ObjectKind::barcode: return true;
    }
    return false;
}

}  // namespace

LayoutObject* App::_selected_shape()
{
    LayoutObject* obj = store.selected();
    return obj && _is_shape(*obj) ? obj : nullptr;
}

// --- nudging ----------------------------------------------------------------------

void App::common_nudge(int dx, int dy)
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    if (_is_shape(*obj))
        nudge_image(dx, dy);
    else
        nudge_free(dx, dy);
}

void App::nudge_image(int dx, int dy)
{
    _edit([&] {
        LayoutObject* obj = _selected_shape();
        if (!obj) return;
        nudge(*obj, dx, dy);
    });
}

void App::nudge_free(int dx, int dy)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        nudge(*obj, dx, dy);
    });
}

// --- turning ----------------------------------------------------------------------

void App::common_rotate_fine(int delta)
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    if (_is_shape(*obj))
        image_rotate_fine(delta);
    else
        free_rotate_fine(delta);
}

void App::image_rotate_fine(int delta)
{
    _edit([&] {
        LayoutObject* obj = _selected_shape();
        if (!obj) return;
        set_object_rotation_keep_center(*obj, obj->rotation.value_or(0.0) + delta);
    });
}

void App::free_rotate_fine(int delta)
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        set_object_rotation_keep_center(*obj, obj->rotation.value_or(0.0) + delta);
    });
}

void App::apply_common_rotation_entry()
{
    // Text that is no number keeps the angle; text that changes nothing is
    // shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = store.selected();
            if (!obj) return;
            const int value = parse_rotation_text(rotation_row_->entry_text().toStdString())
                                  .value_or(round_whole(obj->rotation.value_or(0.0)).value_or(0));
            set_object_rotation_keep_center(*obj, value);
        }))
        _refill_selected_panel();
}

void App::apply_free_rotation_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_text();
            if (!obj) return;
            if (const auto value = parse_rotation_text(text_panel_->rotation_row()->entry_text().toStdString()))
                set_object_rotation_keep_center(*obj, *value);
        }))
        _refill_selected_panel();
}

// --- aligning and centring on the drawn box -----------------------------------------

void App::align_selected_left()
{
    _edit([&] {
        LayoutObject* obj = store.selected();
        if (!obj) return;
        align_left(*obj);
    });
}

void App::align_selected_top()
{
    _edit([&] {
        LayoutObject* obj = store.selected();
        if (!obj) return;
        align_top(*obj);
    });
}

void App::align_selected_right()
{
    _edit([&] {
        LayoutObject* obj = store.selected();
        if (!obj) return;
        align_right(*obj);  // an object that draws nothing stays
    });
}

void App::align_selected_bottom()
{
    _edit([&] {
        LayoutObject* obj = store.selected();
        if (!obj) return;
        align_bottom(*obj);
    });
}

void App::common_center_horizontal()
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    if (_is_shape(*obj))
        center_image_horizontal();
    else
        center_free_horizontal();
}

void App::common_center_vertical()
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    if (_is_shape(*obj))
        center_image_vertical();
    else
        center_free_vertical();
}

void App::center_image_horizontal()
{
    _edit([&] {
        LayoutObject* obj = _selected_shape();
        if (!obj) return;
        center_horizontal(*obj);
    });
}

void App::center_image_vertical()
{
    _edit([&] {
        LayoutObject* obj = _selected_shape();
        if (!obj) return;
        center_vertical(*obj);
    });
}

void App::center_free_horizontal()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        center_horizontal(*obj);
    });
}

void App::center_free_vertical()
{
    _edit([&] {
        LayoutObject* obj = _selected_text();
        if (!obj) return;
        center_vertical(*obj);
    });
}

// --- layer order ----------------------------------------------------------------------

void App::bring_selected_to_front()
{
    const auto id = store.selected_object_id();
    if (id) _edit([&] { store.bring_to_front(*id); });
}

void App::move_selected_forward()
{
    const auto id = store.selected_object_id();
    if (id) _edit([&] { store.move_forward(*id); });
}

void App::move_selected_backward()
{
    const auto id = store.selected_object_id();
    if (id) _edit([&] { store.move_backward(*id); });
}

void App::send_selected_to_back()
{
    const auto id = store.selected_object_id();
    if (id) _edit([&] { store.send_to_back(*id); });
}

}  // namespace lumeva
