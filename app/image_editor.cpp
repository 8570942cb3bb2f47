// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/image_editor.h"

#include "app/colour_cycles.h"
#include "app/image_panel.h"
#include "edit/commands.h"
#include "model/picture_shading.h"

namespace lumeva {

// Each handler receives the object and derives the new value from its current state, with unset
// flags counting as off. The lambdas capture the document itself through the reference, not the
// local name, so they stay valid after the constructor as long as the document lives.
ImageEditor::ImageEditor(PanelContext& context, ImagePanel* panel, QObject* parent)
    : PanelEditor(context, ObjectKind::image, parent), panel_(panel)
{
    Document& doc = document();
    on_edit(panel_, &ImagePanel::invert_toggled,
            [&doc](const LayoutObject& obj) { set_invert(doc, obj.id, !obj.invert.value_or(false)); });
    on_edit(panel_, &ImagePanel::background_toggled,
            [&doc](const LayoutObject& obj) { set_background(doc, obj.id, next_background(obj.background)); });
    on_edit(panel_, &ImagePanel::flipped_horizontally,
            [&doc](const LayoutObject& obj) { set_flip(doc, obj.id, true, !obj.flip_h.value_or(false)); });
    // The third argument picks the axis: true above for horizontal, false here for vertical.
    on_edit(panel_, &ImagePanel::flipped_vertically,
            [&doc](const LayoutObject& obj) { set_flip(doc, obj.id, false, !obj.flip_v.value_or(false)); });
    on_edit(panel_, &ImagePanel::dither_chosen, [&doc](const LayoutObject& obj, int index) {
        // The range is checked while the index is still signed; cast first, -1 would become a huge
        // position.
        if (index < 0 || index >= static_cast<int>(ALL_DITHERS.size())) return;
        set_dither(doc, obj.id, ALL_DITHERS[static_cast<std::size_t>(index)]);
    });
    on_edit(panel_, &ImagePanel::threshold_moved,
            [&doc](const LayoutObject& obj, int value) { set_threshold(doc, obj.id, value, Gesture::drag); });
}

void ImageEditor::refill(const LayoutObject& obj)
{
    panel_->refill(obj);
}

}  // namespace lumeva
