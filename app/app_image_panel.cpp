#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/image_panel.h"

// The picture panel: inversion, background and the two flips.
namespace lumeva {

void App::_build_image_panel()
{
    image_panel_ = new ImagePanel(icons(), nullptr);
    _on_edit(image_panel_, &ImagePanel::invert_toggled, [this] { image_toggle_invert(); });
    _on_edit(image_panel_, &ImagePanel::background_toggled, [this] { image_toggle_background(); });
    _on_edit(image_panel_, &ImagePanel::flipped_horizontally, [this] { image_flip_horizontal(); });
    _on_edit(image_panel_, &ImagePanel::flipped_vertically, [this] { image_flip_vertical(); });
}

void App::sync_image_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::IMAGE);
    if (!obj) return;
    ++panel_switching_;
    image_panel_->refill(*obj);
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
