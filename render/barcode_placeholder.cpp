// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/barcode_placeholder.h"

#include "model/unicode_text.h"
#include "render/barcode_renderer.h"
#include "render/blend.h"
#include "render/dashed_frame.h"

#include <algorithm>

namespace lumeva {

namespace {

// Draws a dashed frame in place of a barcode's bars, with the text line below it or, when that
// line is off, inside the frame. The insets are computed from this width, so it has to match the
// frame.
constexpr int FRAME_PX = 2;  // as draw_dashed_frame draws it

}  // namespace

Rendered render_barcode_placeholder(const LayoutObject& obj)
{
    const int w = std::max(28, rounded_field(obj.width, BARCODE_PLACEHOLDER_WIDTH));
    const BarcodeRows rows = barcode_rows(obj);
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    Layer layer(w, rows.height, colour_mode_fill(obj.background));
    draw_dashed_frame(layer, 0, 0, w, rows.bar_height, foreground);

    const std::string line(obj.content ? strip_unicode_space(*obj.content) : std::string_view());
    if (rows.show_text) {
        draw_barcode_line(layer, line, rows.text_size, rows.bar_height + 3, foreground);
    } else {
        // Without the line the frame names the code, in a size that fits inside it.
        const int inner = rows.bar_height - 2 * FRAME_PX - 4;
        // With a bar height of 40, inner is 32 and a text size of 20 stays 20; with 12, inner is 4
        // and the size is raised to 8. The inner std::max keeps the upper limit from falling below
        // the lower one, which std::clamp requires.
        const int size = std::clamp(std::min(rows.text_size, inner), 8, std::max(8, inner));
        const int text_h = size + 4;
        // A layer of its own ends a long text at its edge, before it reaches the frame.
        Layer inside(std::max(1, w - 2 * FRAME_PX - 4), text_h, CLEAR_BLACK);
        draw_barcode_line(inside, line, size, 0, foreground);
        composite_layer_over(layer, inside, FRAME_PX + 2, std::max(0, (rows.bar_height - size) / 2));
    }
    return finish_barcode_layer(obj, std::move(layer));
}

}  // namespace lumeva
