// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/text_renderer.h"

#include "render/layer_ops.h"
#include "render/text_layout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lumeva {

namespace {

// Sets the pixels of rows [y0, y1] and columns [x0, x1] that lie in the layer.
void _fill_rows(Layer& layer, std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1, Rgba c)
{
    x0 = std::max<std::int64_t>(x0, 0);
    y0 = std::max<std::int64_t>(y0, 0);
    x1 = std::min<std::int64_t>(x1, layer.width() - 1);
    y1 = std::min<std::int64_t>(y1, layer.height() - 1);
    for (std::int64_t y = y0; y <= y1; ++y) std::fill(layer.row(int(y)) + x0, layer.row(int(y)) + x1 + 1, c);
}

}  // namespace

int underline_thickness(int font_size)
{
    return std::max(1, static_cast<int>(std::nearbyint(font_size / 18.0)));
}

std::optional<Rendered> render_text_object(const LayoutObject& obj)
{
    const auto layout = layout_text(obj);
    if (!layout) return std::nullopt;
    check_raster_size(layout->box_w, layout->box_h);
    const int box_w = static_cast<int>(layout->box_w);
    const int box_h = static_cast<int>(layout->box_h);

    // Clear white where the background is transparent, as under turned corners.
    const Rgba background = colour_mode_rotation_fill(obj.background);
    Layer layer(box_w, box_h, background);
    const Rgba colour = obj.text_color == TextColour::white ? OPAQUE_WHITE : OPAQUE_BLACK;
    const TextAlign align = obj.align.value_or(TextAlign::left);
    const bool underline = obj.underline.value_or(false);
    const bool strike = obj.strike.value_or(false);
    const int t = underline_thickness(layout->font_size);
    const std::int64_t glyph_h = layout->glyph_h;

    std::int64_t y_cur = 1;
    for (const TextLine& line : layout->lines) {
        // Every line fits the layer, which passed the size check.
        const int w = static_cast<int>(line.width);
        int x = 1;
        if (align == TextAlign::center) x = static_cast<int>(std::nearbyint((box_w - w) / 2.0));
        else if (align == TextAlign::right) x = box_w - w - 1;
        x = std::max(1, x);

        // The top of the line's box lands on row y_cur; the box's left edge on
        // column x, so ink left of the pen start stays inside the layer.
        layout->font->draw(layer, line.shaped, x - line.box.left, y_cur - line.box.top, colour);

        if (underline) {
            std::int64_t top = y_cur + glyph_h + 1 - (t - 1) / 2;
            std::int64_t bottom = y_cur + glyph_h + 1 + t / 2;
            // The last line's bar would lie below the layer: it is lifted until
            // its lowest row is the layer's last row, keeping its thickness.
            if (bottom > box_h - 1) {
                top -= bottom - (box_h - 1);
                bottom = box_h - 1;
            }
            _fill_rows(layer, x, std::int64_t(x) + w, top, bottom, colour);
        }
        if (strike) {
            const std::int64_t y_s = y_cur + glyph_h / 2;
            _fill_rows(layer, x, std::int64_t(x) + w, y_s, y_s, colour);
        }
        y_cur += glyph_h + layout->line_spacing;
    }

    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_WHITE);
    const DrawnBox box = drawn_box_for(obj, layer, 20, 20);
    return Rendered{std::move(layer), box};
}

BaseSize text_base_size(const LayoutObject& obj)
{
    const auto layout = layout_text(obj);
    if (!layout) return {1, 1};
    // A size beyond what a base size holds is refused, never cut short.
    if (layout->box_w > INT_MAX || layout->box_h > INT_MAX) check_raster_size(layout->box_w, layout->box_h);
    return {static_cast<int>(layout->box_w), static_cast<int>(layout->box_h)};
}

}  // namespace lumeva
