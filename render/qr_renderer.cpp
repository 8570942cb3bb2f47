#include "render/qr_renderer.h"

#include "model/unicode_text.h"
#include "render/layer_ops.h"
#include "render/qr_encoder.h"

#include <algorithm>

namespace lumeva {

namespace {

// For each of `out` destination pixels along one axis, the module it shows, or
// -1 for the quiet zone: the nearest resize (source ⌊(i + ½)·n/out⌋) from the
// encoder raster of n = (modules + 2) · 8 pixels, without making that raster.
std::vector<int> _module_of_pixel(int modules, int out)
{
    const std::int64_t n = std::int64_t(modules + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
    std::vector<int> map(static_cast<std::size_t>(out));
    for (int i = 0; i < out; ++i) {
        const std::int64_t src = ((2 * std::int64_t(i) + 1) * n) / (2 * std::int64_t(out));
        const int m = static_cast<int>(src / QR_MODULE_PIXELS) - QR_QUIET_MODULES;
        map[static_cast<std::size_t>(i)] = (m >= 0 && m < modules) ? m : -1;
    }
    return map;
}

}  // namespace

std::optional<Rendered> render_qr_object(const LayoutObject& obj)
{
    if (!qr_encoder_available()) return std::nullopt;
    const std::string_view content = obj.content ? strip_unicode_space(*obj.content) : std::string_view();
    if (content.empty()) return std::nullopt;

    const auto symbol = cached_qr_symbol(content);
    const int m = symbol->modules;
    const int raster = (m + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba background = colour_mode_fill(obj.background);
    const int w = std::max(8, rounded_field(obj.width, raster));
    const int h = std::max(8, rounded_field(obj.height, raster));

    // The two-colour layer of the raster (dark modules below the threshold take
    // the foreground), resized to w × h by nearest neighbour.
    Layer layer(w, h, background);
    const std::vector<int> cols = _module_of_pixel(m, w);
    const std::vector<int> rows = _module_of_pixel(m, h);
    for (int y = 0; y < h; ++y) {
        const int my = rows[static_cast<std::size_t>(y)];
        if (my < 0) continue;
        const std::uint8_t* dark = symbol->dark.data() + static_cast<std::size_t>(my) * m;
        Rgba* row = layer.row(y);
        for (int x = 0; x < w; ++x) {
            const int mx = cols[static_cast<std::size_t>(x)];
            if (mx >= 0 && dark[mx]) row[x] = foreground;
        }
    }

    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_BLACK);
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
