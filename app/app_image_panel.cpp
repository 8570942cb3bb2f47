// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/image_panel.h"
#include "model/picture_shading.h"

#include <algorithm>

// The picture panel: inversion, background, the two flips and the shading.
namespace lumeva {

// Turns the picture panel's signals into edits of the selected picture, and fills the panel from
// that picture. The handlers look the object up inside _edit and do nothing when no picture is
// selected. While the panel is being filled, panel_switching_ is above zero and keeps dither and
// threshold signals from coming back as edits. When the user picks a default dither or threshold,
// the field is cleared rather than written.
void App::_build_image_panel()
{
    image_panel_ = new ImagePanel(icons(), nullptr);
    _on_edit(image_panel_, &ImagePanel::invert_toggled, [this] { image_toggle_invert(); });
    _on_edit(image_panel_, &ImagePanel::background_toggled, [this] { image_toggle_background(); });
    _on_edit(image_panel_, &ImagePanel::flipped_horizontally, [this] { image_flip_horizontal(); });
    _on_edit(image_panel_, &ImagePanel::flipped_vertically, [this] { image_flip_vertical(); });
    connect(image_panel_, &ImagePanel::dither_chosen, this, [this](int index) {
        if (!panel_switching_) run_guarded([&] { image_set_dither(index); });
    });
    connect(image_panel_, &ImagePanel::threshold_moved, this, [this](int value) {
        if (!panel_switching_) run_guarded([&] { image_set_threshold(value); });
    });
}

void App::sync_image_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::IMAGE);
    if (!obj) return;
    // Raised before the first control is filled and lowered after the last, the rotation row
    // included. It is a count, so a refill inside another one does not lift the block early.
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
        // An absent value counts as off: the first toggle stores true, the next one stores false
        // and does not go back to absent.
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

void App::image_set_dither(int index)
{
    // The index is a position in ALL_DITHERS, so the panel's choices must keep that order.
    // Anything outside it, such as -1 for no choice, is ignored.
    if (index < 0 || index >= static_cast<int>(ALL_DITHERS.size())) return;
    const Dither mode = ALL_DITHERS[static_cast<std::size_t>(index)];
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        // Choosing the mode already in effect changes nothing; an absent dither compares as
        // Threshold.
        if (!obj || obj->dither.value_or(Dither::Threshold) == mode) return;
        // The default stays absent, so the record is as it was before a choice.
        if (mode == Dither::Threshold) obj->dither.reset();
        else obj->dither = mode;
        // A threshold left at the old mode's default takes the new mode's; one
        // chosen by hand stays, unless it is the new mode's default anyway.
        if (obj->threshold && threshold_of(obj->threshold, mode) == default_threshold(mode)) obj->threshold.reset();
    });
}

void App::image_set_threshold(int value)
{
    const int threshold = std::clamp(value, MIN_THRESHOLD, MAX_THRESHOLD);
    // One slider drag is one undo step.
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::IMAGE);
        if (!obj) return;
        const Dither mode = obj->dither.value_or(Dither::Threshold);
        // Compares with the threshold in effect for the current mode, so a slider reporting the
        // same value again leaves the record alone.
        if (threshold_of(obj->threshold, mode) == threshold) return;
        // Were the mode's default 128, moving to 128 would clear the field and 140 would be
        // stored.
        if (threshold == default_threshold(mode)) obj->threshold.reset();
        else obj->threshold = threshold;
    }, "image_threshold");
}

}  // namespace lumeva
