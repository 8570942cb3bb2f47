#include "app/app.h"

#include "app/colour_cycles.h"

// The picture panel: inversion, background and the two flips.
namespace lumeva {

void App::_build_image_panel()
{
    QWidget* box = image_only_frame->findChild<QWidget*>("image_only_frame_box");
    btn_image_invert = _row_button(box, 0, "INV", "image", [this] { image_toggle_invert(); });
    btn_image_background = _row_button(box, 48, "BG", "fill_black", [this] { image_toggle_background(); });
    btn_image_flip_h = _row_button(box, 248, "FH", "flip_h", [this] { image_flip_horizontal(); });
    btn_image_flip_v = _row_button(box, 296, "FV", "flip_v", [this] { image_flip_vertical(); });
}

void App::sync_image_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::IMAGE);
    if (!obj) return;
    ++panel_switching_;
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::image_toggle_invert()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        if (!obj) return;
        obj->invert = !obj->invert.value_or(false);
    });
}

void App::image_toggle_background()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        if (!obj) return;
        obj->background = next_background(obj->background);
    });
}

void App::image_flip_horizontal()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        if (!obj) return;
        obj->flip_h = !obj->flip_h.value_or(false);
    });
}

void App::image_flip_vertical()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        if (!obj) return;
        obj->flip_v = !obj->flip_v.value_or(false);
    });
}

}  // namespace lumeva
