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
    const double rotation = obj.rotation.value_or(0.0);

    // The layer is the object's box, grown by what of the lines reaches beyond a
    // fixed box; a turned one grows evenly about the box's centre, so that the
    // turn keeps the box where it keeps it without overflow.
    std::int64_t left = 0, top = 0, right = layout->box_w, bottom = layout->box_h;
    if (!layout->fits()) {
        left = std::min<std::int64_t>(0, layout->left());
        top = std::min<std::int64_t>(0, layout->top());
        right = std::max(right, layout->right());
        bottom = std::max(bottom, layout->bottom());
        if (rotation != 0.0) {
            const std::int64_t pad_x = std::max(-left, right - layout->box_w);
            const std::int64_t pad_y = std::max(-top, bottom - layout->box_h);
            left = -pad_x;
            right = layout->box_w + pad_x;
            top = -pad_y;
            bottom = layout->box_h + pad_y;
        }
        check_raster_size(right - left, bottom - top);
    }
    const int box_w = static_cast<int>(layout->box_w);
    const int box_h = static_cast<int>(layout->box_h);
    const int ox = static_cast<int>(-left);  // the box's corner in the layer
    const int oy = static_cast<int>(-top);

    // Clear white where the background is transparent, as under turned corners.
    const Rgba background = colour_mode_rotation_fill(obj.background);
    Layer layer(static_cast<int>(right - left), static_cast<int>(bottom - top),
                ox == 0 && oy == 0 && right == box_w && bottom == box_h ? background : CLEAR_WHITE);
    if (layer.width() != box_w || layer.height() != box_h) _fill_rows(layer, ox, ox + box_w - 1, oy, oy + box_h - 1, background);
    const Rgba colour = obj.text_color == TextColour::white ? OPAQUE_WHITE : OPAQUE_BLACK;
    const bool underline = obj.underline.value_or(false);
    const bool strike = obj.strike.value_or(false);
    const int t = underline_thickness(layout->font_size);
    const std::int64_t glyph_h = layout->glyph_h;
    // The margin row below the last slot.
    const std::int64_t last_row = oy + layout->first_y + layout->content_h;

    std::int64_t y_cur = oy + layout->first_y;
    for (const TextLine& line : layout->lines) {
        const std::int64_t x = ox + line.x;
        const std::int64_t w = line.width;
        // The top of the line's box lands on row y_cur; the box's left edge on
        // column x, so ink left of the pen start stays inside the layer.
        layout->font->draw(layer, line.shaped, x - line.box.left, y_cur - line.box.top, colour);

        if (underline) {
            std::int64_t top_row = y_cur + glyph_h + 1 - (t - 1) / 2;
            std::int64_t bottom_row = y_cur + glyph_h + 1 + t / 2;
            // The last line's bar would lie below the lines' margin: it is lifted
            // until its lowest row is that margin row, keeping its thickness.
            if (bottom_row > last_row) {
                top_row -= bottom_row - last_row;
                bottom_row = last_row;
            }
            _fill_rows(layer, x, x + w, top_row, bottom_row, colour);
        }
        if (strike) {
            const std::int64_t y_s = y_cur + glyph_h / 2;
            _fill_rows(layer, x, x + w, y_s, y_s, colour);
        }
        y_cur += glyph_h + layout->line_spacing;
    }

    if (rotation == 0.0) {
        const DrawnBox box = drawn_box_for(obj, box_w, box_h, 20, 20);
        return Rendered{std::move(layer), box, -ox, -oy};
    }
    layer = rotate_layer(layer, rotation, CLEAR_WHITE);
    int turned_w = box_w, turned_h = box_h;
    rotated_size(box_w, box_h, rotation, turned_w, turned_h);
    const DrawnBox box = drawn_box_for(obj, turned_w, turned_h, 20, 20);
    // The layer's centre is the box's centre.
    const int dx = static_cast<int>(std::floor((turned_w - layer.width()) / 2.0));
    const int dy = static_cast<int>(std::floor((turned_h - layer.height()) / 2.0));
    return Rendered{std::move(layer), box, dx, dy};
}

BaseSize text_base_size(const LayoutObject& obj)
{
    // A fixed box is the size, whatever the fit makes of the lines in it.
    if (const auto box = text_box_size(obj)) {
        if (!drawn_text(obj)) return {1, 1};
        if (box->width > INT_MAX || box->height > INT_MAX) check_raster_size(box->width, box->height);
        return {static_cast<int>(box->width), static_cast<int>(box->height)};
    }
    const auto layout = layout_text(obj);
    if (!layout) return {1, 1};
    // A size beyond what a base size holds is refused, never cut short. With a
    // fixed box it is the box, whatever reaches beyond it.
    if (layout->box_w > INT_MAX || layout->box_h > INT_MAX) check_raster_size(layout->box_w, layout->box_h);
    return {static_cast<int>(layout->box_w), static_cast<int>(layout->box_h)};
}

}  // namespace lumeva
