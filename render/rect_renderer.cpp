// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/rect_renderer.h"

#include "model/value_cleaning.h"
#include "render/layer_ops.h"

#include <algorithm>

namespace lumeva {

namespace {
Rgba _mode_colour(const std::string& mode)
{
    if (mode == "white") return OPAQUE_WHITE;
    if (mode == "black") return OPAQUE_BLACK;
    return CLEAR_BLACK;
}
}  // namespace

std::optional<Rendered> render_rect_object(const LayoutObject& obj)
{
    const int w = std::max(1, truncated_field(obj.width, 120));
    const int h = std::max(1, truncated_field(obj.height, 60));
    const std::string fill = _clean_color(obj.fill, "black");
    const std::string stroke = _clean_color(obj.stroke, "transparent");
    const int stroke_width = std::max(0, rounded_field(obj.stroke_width, 2));

    Layer layer(w, h, _mode_colour(fill));
    if ((stroke == "white" || stroke == "black") && stroke_width > 0) {
        const Rgba c = _mode_colour(stroke);
        for (int i = 0; i < stroke_width; ++i) {
            const int right = w - 1 - i;
            const int bottom = h - 1 - i;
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
