#include "render/qr_renderer.h"

#include "model/unicode_text.h"
#include "render/layer_ops.h"
#include "render/qr_encoder.h"

#include <algorithm>

namespace lumeva {

namespace {

// The encoder raster as a mask: 8 pixels per module, a 1-module quiet zone.
std::vector<std::uint8_t> _raster_mask(const QrSymbol& symbol, int& size)
{
    const int m = symbol.modules;
    size = (m + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size) * size, 0);
    for (int my = 0; my < m; ++my) {
        for (int mx = 0; mx < m; ++mx) {
            if (!symbol.dark[static_cast<std::size_t>(my) * m + mx]) continue;
            const int x0 = (mx + QR_QUIET_MODULES) * QR_MODULE_PIXELS;
            const int y0 = (my + QR_QUIET_MODULES) * QR_MODULE_PIXELS;
            for (int y = y0; y < y0 + QR_MODULE_PIXELS; ++y)
                std::fill_n(mask.begin() + static_cast<std::ptrdiff_t>(y) * size + x0, QR_MODULE_PIXELS, 1);
        }
    }
    return mask;
}

}  // namespace

std::optional<Rendered> render_qr_object(const LayoutObject& obj)
{
    if (!qr_encoder_available()) return std::nullopt;
    const std::string_view content = obj.content ? strip_unicode_space(*obj.content) : std::string_view();
    if (content.empty()) return std::nullopt;

    const auto symbol = encode_qr(content);
    int size = 0;
    const std::vector<std::uint8_t> mask = _raster_mask(*symbol, size);

    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba background = colour_mode_fill(obj.background);
    const int w = std::max(8, rounded_field(obj.width, size));
    const int h = std::max(8, rounded_field(obj.height, size));
    // The nearest resize of the mask gives the pixels of resizing the two-colour layer.
    Layer layer = (w == size && h == size)
        ? two_colour_layer(w, h, mask, foreground, background)
        : two_colour_layer(w, h, resize_nearest(mask, size, size, w, h), foreground, background);

    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_BLACK);
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
