// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/qr_renderer.h"

#include "model/unicode_text.h"
#include "render/layer_ops.h"
#include "render/qr_encoder.h"

#include <algorithm>

namespace lumeva {

namespace {

// For each of `out` destination pixels along one axis, the module it shows, or
// -1 for the quiet zone and the margin. With whole modules of m pixels the
// symbol is centred on the axis; below 1 pixel per module it is the nearest
// resize (source ⌊(i + ½)·n/out⌋) from the encoder raster of n = (modules + 2) · 8
// pixels, without making that raster.
std::vector<int> _module_of_pixel(int modules, int out)
{
    std::vector<int> map(static_cast<std::size_t>(out), -1);
    if (const int m = qr_whole_module_px(modules, out); m >= 1) {
        const int left = (out - modules * m) / 2;
        for (int i = left; i < left + modules * m; ++i) map[static_cast<std::size_t>(i)] = (i - left) / m;
        return map;
    }
    const std::int64_t n = std::int64_t(modules + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
    for (int i = 0; i < out; ++i) {
        const std::int64_t src = ((2 * std::int64_t(i) + 1) * n) / (2 * std::int64_t(out));
        const int m = static_cast<int>(src / QR_MODULE_PIXELS) - QR_QUIET_MODULES;
        map[static_cast<std::size_t>(i)] = (m >= 0 && m < modules) ? m : -1;
    }
    return map;
}

}  // namespace

int qr_whole_module_px(int modules, int out)
{
    return out / (modules + 2 * QR_QUIET_MODULES);
}

void qr_layer_size(const LayoutObject& obj, int modules, int& width, int& height)
{
    const int raster = (modules + 2 * QR_QUIET_MODULES) * QR_MODULE_PIXELS;
    width = std::max(8, rounded_field(obj.width, raster));
    height = std::max(8, rounded_field(obj.height, raster));
}

std::optional<Rendered> render_qr_object(const LayoutObject& obj)
{
    if (!qr_encoder_available()) return std::nullopt;
    const std::string_view content = obj.content ? strip_unicode_space(*obj.content) : std::string_view();
    if (content.empty()) return std::nullopt;

    const auto symbol = cached_qr_symbol(content);
    const int m = symbol->modules;
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba background = colour_mode_fill(obj.background);
    int w = 0, h = 0;
    qr_layer_size(obj, m, w, h);

    // The dark modules take the foreground: on each axis whole pixels per module
    // where at least one fits, so that no module comes out narrower than the others.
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
