#include "render/barcode_renderer.h"

#include "model/unicode_text.h"
#include "render/barcode_encoder.h"
#include "render/blend.h"
#include "render/fonts.h"
#include "render/layer_ops.h"
#include "model/unicode_digits.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

namespace {

// The digit characters of the text (as they are) and their values as ASCII.
struct _Digits {
    std::string chars;
    std::string ascii;
    std::size_t count = 0;
};

_Digits _digits_of(std::string_view text, std::size_t limit)
{
    _Digits d;
    std::size_t pos = 0;
    while (pos < text.size() && d.count < limit) {
        const std::size_t here = pos;
        const char32_t c = next_code_point(text, pos);
        // A lone invalid byte decodes as itself and is never a digit.
        if (pos - here == 1 && c >= 0x80) continue;
        const int v = unicode_digit_value(c);
        if (v < 0) continue;
        d.chars.append(text.substr(here, pos - here));
        d.ascii += static_cast<char>('0' + v);
        ++d.count;
    }
    return d;
}

Symbology _symbology_of(std::string_view type)
{
    if (type == "code39") return Symbology::CODE39;
    if (type == "ean13") return Symbology::EAN13;
    if (type == "ean8") return Symbology::EAN8;
    if (type == "itf") return Symbology::ITF;
    return Symbology::CODE128;
}

// What the encoder is given: EAN and ITF digits as ASCII, other types the content.
std::string _encoder_input(const PreparedBarcode& p)
{
    if (p.type == "ean13" || p.type == "ean8" || p.type == "itf") return _digits_of(p.content, SIZE_MAX).ascii;
    return p.content;
}

}  // namespace

std::optional<PreparedBarcode> _barcode_prepare(std::string_view content, std::string_view barcode_type)
{
    const std::string type(barcode_type);
    if (type == "ean13" || type == "ean8") {
        const std::size_t need = type == "ean13" ? 12 : 7;
        _Digits d = _digits_of(content, need);
        if (d.count < need) return std::nullopt;
        return PreparedBarcode{std::move(d.chars), type};
    }
    if (type == "itf") {
        _Digits d = _digits_of(content, SIZE_MAX);
        if (d.count < 2 || d.count % 2 != 0) return std::nullopt;
        return PreparedBarcode{std::move(d.chars), type};
    }
    return PreparedBarcode{std::string(content), type};
}

int barcode_module_pixels(std::string_view barcode_type)
{
    const double mm = barcode_type == "code128" ? 0.26 : 0.2;
    return std::max(1, static_cast<int>(std::nearbyint(mm * BARCODE_DPI / 25.4)));
}

std::optional<Rendered> render_barcode_object(const LayoutObject& obj)
{
    if (!barcode_encoder_available()) return std::nullopt;
    const std::string_view content = obj.content ? strip_unicode_space(*obj.content) : std::string_view();
    if (content.empty()) return std::nullopt;
    const std::string type = fold_lower(obj.barcode_type.value_or("code128"));
    const auto prepared = _barcode_prepare(content, type);
    if (!prepared) return std::nullopt;
    const Symbology symbology = _symbology_of(type);
    const auto symbol = encode_barcode(symbology, _encoder_input(*prepared));

    // The encoder raster is one row of modules repeated over the bar height; its
    // columns are all that the nearest resize needs.
    const int module_px = barcode_module_pixels(type);
    const std::int64_t raster_w64 = 2 * BARCODE_QUIET_PIXELS + std::int64_t(symbol->modules.size()) * module_px;
    check_raster_size(raster_w64, 1);
    const int raster_w = static_cast<int>(raster_w64);
    std::vector<std::uint8_t> columns(static_cast<std::size_t>(raster_w), 0);
    for (std::size_t m = 0; m < symbol->modules.size(); ++m) {
        if (symbol->modules[m])
            std::fill_n(columns.begin() + BARCODE_QUIET_PIXELS + static_cast<std::ptrdiff_t>(m) * module_px, module_px, 1);
    }

    const int w = std::max(28, rounded_field(obj.width, raster_w));
    const int h = std::max(20, rounded_field(obj.height, BARCODE_BAR_PIXELS));
    const int ts = std::max(8, rounded_field(obj.text_size, 12));
    const bool show_text = obj.show_text.value_or(true);
    const int text_gap = show_text ? 3 : 0;
    const int text_h = show_text ? ts : 0;
    const int bar_h = std::max(20, h - text_gap - text_h);

    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba background = colour_mode_fill(obj.background);
    Layer layer(w, h, background);

    const std::vector<std::uint8_t> bar_columns =
        raster_w == w ? columns : resize_nearest(columns, raster_w, 1, w, 1);
    for (int y = 0; y < bar_h; ++y) {
        Rgba* row = layer.row(y);
        for (int x = 0; x < w; ++x) {
            if (bar_columns[static_cast<std::size_t>(x)]) row[x] = foreground;
        }
    }

    if (show_text) {
        std::string line = prepared->content;
        if ((symbology == Symbology::EAN13 || symbology == Symbology::EAN8) && !symbol->full_text.empty())
            line = symbol->full_text;
        const auto font = get_font(ts, std::string("sans"));
        const std::int64_t text_layer_h = std::max<std::int64_t>(std::int64_t(ts) + 4, 8);
        check_raster_size(w, text_layer_h);
        Layer text_layer(w, static_cast<int>(text_layer_h), CLEAR_BLACK);
        const ShapedLine shaped = font->shape(line);
        const LineBox lb = font->line_box(shaped);
        const std::int64_t tw = std::max<std::int64_t>(1, lb.width());
        const std::int64_t tx = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::nearbyint((w - tw) / 2.0)));
        // The ink box's left edge on column tx, its top on the first row.
        font->draw(text_layer, shaped, tx - lb.left, -lb.top, foreground);
        composite_layer_over(layer, text_layer, 0, bar_h + 3);
    }

    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_BLACK);
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
