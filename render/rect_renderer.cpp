// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rect_renderer.h"

#include "model/value_cleaning.h"
#include "render/layer_ops.h"

#include <algorithm>

namespace lumeva {

// Paints a filled rectangle, lays the outline over the fill from the edge inward, and only then
// turns the layer. The drawn box is taken last because its size comes from the turned layer.
std::optional<Rendered> render_rect_object(const LayoutObject& obj)
{
    const int w = std::max(1, truncated_field(obj.width, 120));
    const int h = std::max(1, truncated_field(obj.height, 60));
    const Colour fill = obj.fill.value_or(Colour::black);
    const Colour stroke = obj.stroke.value_or(Colour::transparent);
    const int stroke_width = std::max(0, rounded_field(obj.stroke_width, 2));

    Layer layer(w, h, colour_mode_fill(fill));
    if (stroke != Colour::transparent && stroke_width > 0) {
        const Rgba c = colour_mode_fill(stroke);
        for (int i = 0; i < stroke_width; ++i) {
            const int right = w - 1 - i;
            const int bottom = h - 1 - i;
            // Stops once the ring's opposite sides meet or cross, which also keeps a huge stroke
            // width inside the layer. At 120 × 60, ring 29 covers rows 29 and 30; ring 30 would
            // have bottom 29, so the loop ends.
            if (right <= i || bottom <= i) break;
            for (int x = i; x <= right; ++x) {
                layer.at(x, i) = c;
                layer.at(x, bottom) = c;
            }
            for (int y = i; y <= bottom; ++y) {
                layer.at(i, y) = c;
                layer.at(right, y) = c;
            }
        }
    }
    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_WHITE);
    const DrawnBox box = drawn_box_for(obj, layer, 20, 20);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
