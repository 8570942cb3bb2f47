// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/barcode_renderer.h"

#include "model/unicode_text.h"
#include "model/errors.h"
#include "model/layout_fields.h"
#include "render/barcode_encoder.h"
#include "render/barcode_placeholder.h"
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
    // The digits in their typed script, as UTF-8, so the byte length can exceed count.
    std::string chars;
    std::string ascii;
    std::size_t count = 0;
};

// Walks the text by code point, skips everything that is not a digit and stops once limit digits
// are found. For example "12-34" with limit 3 gives "123" and count 3. Callers compare count, not
// a byte length, with what a type needs.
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
        // Adds one byte per digit, so ascii stays as long as count whatever script was typed.
        d.ascii += static_cast<char>('0' + v);
        ++d.count;
    }
    return d;
}

// What the encoder is given: EAN and ITF digits as ASCII, other types the content.
std::string _encoder_input(const PreparedBarcode& p)
{
    // No limit is needed here, as _barcode_prepare has already cut EAN content to 12 or 7 digits.
    // The encoder therefore gets EAN data without its check digit.
    if (barcode_needs_digits(p.type)) return _digits_of(p.content, SIZE_MAX).ascii;
    return p.content;
}

}  // namespace

// Code 128 leaves the switch for the final return, so a type added without its own case would also
// be drawn as Code 128.
Symbology symbology_of(BarcodeType type)
{
    switch (type) {
    case BarcodeType::code39: return Symbology::CODE39;
    case BarcodeType::ean13: return Symbology::EAN13;
    case BarcodeType::ean8: return Symbology::EAN8;
    case BarcodeType::itf: return Symbology::ITF;
    case BarcodeType::code128: break;
    }
    return Symbology::CODE128;
}

// Digits past the needed count are dropped, including a typed EAN check digit. That is why
// plan_barcode tests the check digit on the record's own content and not on this result.
std::optional<PreparedBarcode> _barcode_prepare(std::string_view content, BarcodeType type)
{
    if (type == BarcodeType::ean13 || type == BarcodeType::ean8) {
        const std::size_t need = type == BarcodeType::ean13 ? 12 : 7;
        _Digits d = _digits_of(content, need);
        if (d.count < need) return std::nullopt;
        return PreparedBarcode{std::move(d.chars), type};
    }
    if (type == BarcodeType::itf) {
        _Digits d = _digits_of(content, SIZE_MAX);
        // ITF encodes digits in pairs, so "123" gives nothing while "12-34" is accepted as "1234".
        if (d.count < 2 || d.count % 2 != 0) return std::nullopt;
        return PreparedBarcode{std::move(d.chars), type};
    }
    return PreparedBarcode{std::string(content), type};
}

bool barcode_holds_fields(const LayoutObject& obj)
{
    return obj.content && !text_fields(*obj.content).empty();
}

int barcode_module_pixels(BarcodeType barcode_type)
{
    const double mm = barcode_type == BarcodeType::code128 ? 0.26 : 0.2;
    // Code 128 gives 0.26 · 300 / 25.4 ≈ 3.07, so 3 pixels; the others give 2.36, so 2.
    return std::max(1, static_cast<int>(std::nearbyint(mm * BARCODE_DPI / 25.4)));
}

int barcode_quiet_modules(Symbology symbology)
{
    return (symbology == Symbology::EAN13 || symbology == Symbology::EAN8) ? 7 : 10;
}

std::optional<WrongCheckDigit> barcode_wrong_check_digit(const LayoutObject& obj)
{
    if (!obj.is(ObjectType::BARCODE) || !obj.content) return std::nullopt;
    // A record without a type counts as Code 128, the same default that plan_barcode uses.
    return wrong_check_digit(obj.barcode_type.value_or(BarcodeType::code128), strip_unicode_space(*obj.content));
}

// Resolves content, type, symbol and width in that order, since each step needs the one before.
// The renderer takes its geometry from the result.
std::optional<BarcodePlan> plan_barcode(const LayoutObject& obj)
{
    if (!barcode_encoder_available()) return std::nullopt;
    const std::string_view content = obj.content ? strip_unicode_space(*obj.content) : std::string_view();
    if (content.empty()) return std::nullopt;
    const BarcodeType type = obj.barcode_type.value_or(BarcodeType::code128);
    auto prepared = _barcode_prepare(content, type);
    if (!prepared) return std::nullopt;

    BarcodePlan plan;
    plan.symbology = symbology_of(type);
    plan.symbol = cached_barcode_symbol(plan.symbology, _encoder_input(*prepared));
    // Held in 64 bits so that the width products below cannot overflow before check_raster_size
    // sees them.
    const std::int64_t n = std::int64_t(plan.symbol->modules.size());
    const int raster_module_px = barcode_module_pixels(type);
    const std::int64_t raster_w = 2 * BARCODE_QUIET_PIXELS + n * raster_module_px;
    // The modules of the bars and both quiet zones. An EAN-13 symbol has 95 modules, so its span
    // is 95 + 14 = 109 and its default width 109 · 2 = 218 pixels.
    const std::int64_t span = n + 2 * barcode_quiet_modules(plan.symbology);
    // Without a stored width the symbol keeps its 300 dpi module width, with its
    // whole quiet zones.
    check_raster_size(span * raster_module_px, 1);
    plan.width = std::max(28, rounded_field(obj.width, static_cast<int>(span * raster_module_px)));

    // The division rounds down, so the quiet zones always fit. Width 300 with span 109 gives 2
    // pixels per module; width 100 gives 0 and selects the scaled raster.
    plan.module_px = static_cast<int>(std::min<std::int64_t>(plan.width / span, plan.width));
    if (plan.module_px >= 1) {
        // Only the bars are centred and the leftover pixels widen the quiet zones: (300 − 95 · 2)
        // / 2 = 55.
        plan.left = static_cast<int>((plan.width - n * plan.module_px) / 2);
        plan.scaled_module_px = plan.module_px;
    } else {
        // For width 100 and 95 modules the raster is 24 + 190 = 214 pixels wide, so a module
        // averages 100 · 2 / 214 ≈ 0.93 pixels.
        plan.scaled_module_px = double(plan.width) * raster_module_px / double(raster_w);
    }

    switch (plan.symbology) {
    case Symbology::EAN13:
    case Symbology::EAN8:
        plan.payload = plan.symbol->full_text.empty() ? _encoder_input(*prepared) : plan.symbol->full_text;
        break;
    // The payload is ASCII even when the printed line shows the digits of another script.
    case Symbology::ITF: plan.payload = _encoder_input(*prepared); break;
    case Symbology::CODE39:
        // The encoder takes lower-case letters as their capitals.
        plan.payload = prepared->content;
        // Changes the payload only; the printed line comes from prepared and keeps the typed case.
        for (char& c : plan.payload)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        break;
    case Symbology::CODE128: plan.payload = prepared->content; break;
    }
    plan.wrong_check_digit = barcode_wrong_check_digit(obj);
    // Moved last, because the encoder input and the payload above still read prepared.
    plan.prepared = std::move(*prepared);
    return plan;
}

// With height 60 and text size 12 the bars get 60 − 3 − 12 = 45 rows. They keep at least 20 rows
// however large the text is.
BarcodeRows barcode_rows(const LayoutObject& obj)
{
    BarcodeRows rows;
    rows.height = std::max(20, rounded_field(obj.height, BARCODE_BAR_PIXELS));
    rows.text_size = std::max(8, rounded_field(obj.text_size, 12));
    rows.show_text = obj.show_text.value_or(true);
    const int text_gap = rows.show_text ? 3 : 0;
    const int text_h = rows.show_text ? rows.text_size : 0;
    rows.bar_height = std::max(20, rows.height - text_gap - text_h);
    return rows;
}

// Draws the line into a transparent strip of its own and lays that over the layer, so rows outside
// the layer are dropped by composite_layer_over.
void draw_barcode_line(Layer& layer, const std::string& line, int text_size, int top, Rgba colour)
{
    const int w = layer.width();
    const auto font = get_font(text_size, FontFamily::sans);
    const std::int64_t text_layer_h = std::max<std::int64_t>(std::int64_t(text_size) + 4, 8);
    check_raster_size(w, text_layer_h);
    Layer text_layer(w, static_cast<int>(text_layer_h), CLEAR_BLACK);
    const ShapedLine shaped = font->shape(line);
    const LineBox lb = font->line_box(shaped);
    const std::int64_t tw = std::max<std::int64_t>(1, lb.width());
    // Centres by ink width: a line of 80 pixels on a layer of 218 starts at column 69. A line
    // wider than the layer starts at column 0.
    const std::int64_t tx = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::nearbyint((w - tw) / 2.0)));
    // The ink box's left edge on column tx, its top on the first row.
    font->draw(text_layer, shaped, tx - lb.left, -lb.top, colour);
    composite_layer_over(layer, text_layer, 0, top);
}

Rendered finish_barcode_layer(const LayoutObject& obj, Layer layer)
{
    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, CLEAR_BLACK);
    // Taken after the turn, so the box is derived from the rotated layer.
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

std::optional<Rendered> render_barcode_object(const LayoutObject& obj)
{
    // Fields draw as typed where the type encodes them; where it cannot (braces
    // in EAN, ITF or Code 39), a placeholder keeps the layout drawable until a
    // series fills them.
    const bool fields = barcode_holds_fields(obj);
    // Decided before planning, because digits inside a field's name would otherwise be collected
    // as the content of the code.
    if (fields && barcode_needs_digits(obj.barcode_type.value_or(BarcodeType::code128)))
        return render_barcode_placeholder(obj);
    std::optional<BarcodePlan> plan;
    try {
        plan = plan_barcode(obj);
    } catch (const LumevaError&) {
        // An encoder error is hidden only while fields are unfilled; for final content it reaches
        // the caller.
        if (fields) return render_barcode_placeholder(obj);
        throw;
    }
    if (!plan) {
        if (fields) return render_barcode_placeholder(obj);
        return std::nullopt;
    }
    if (plan->wrong_check_digit) return render_barcode_placeholder(obj);
    const std::vector<std::uint8_t>& modules = plan->symbol->modules;
    const int w = plan->width;

    // One row of bar flags, repeated over the bar height.
    std::vector<std::uint8_t> bar_columns;
    if (plan->module_px >= 1) {
        // Whole-pixel modules keep every bar width exact; the quiet zones and the
        // rest of the width are background.
        bar_columns.assign(static_cast<std::size_t>(w), 0);
        for (std::size_t m = 0; m < modules.size(); ++m) {
            // The last bar ends before the right edge, since module_px was chosen so that the bars
            // and quiet zones fit the width.
            if (modules[m])
                std::fill_n(bar_columns.begin() + plan->left + static_cast<std::ptrdiff_t>(m) * plan->module_px,
                            plan->module_px, 1);
        }
    } else {
        // Too narrow for 1 pixel per module: the encoder raster with its quiet
        // zones, scaled to the width with the nearest resize.
        const int module_px = barcode_module_pixels(plan->prepared.type);
        // Must match raster_w in plan_barcode, or scaled_module_px would no longer describe the
        // drawn bars.
        const int raster_w = 2 * BARCODE_QUIET_PIXELS + static_cast<int>(modules.size()) * module_px;
        std::vector<std::uint8_t> columns(static_cast<std::size_t>(raster_w), 0);
        for (std::size_t m = 0; m < modules.size(); ++m) {
            if (modules[m])
                std::fill_n(columns.begin() + BARCODE_QUIET_PIXELS + static_cast<std::ptrdiff_t>(m) * module_px,
                            module_px, 1);
        }
        bar_columns = resize_nearest(columns, raster_w, 1, w, 1);
    }

    const BarcodeRows rows = barcode_rows(obj);
    const int h = rows.height;
    const int bar_h = rows.bar_height;

    // Invert changes the bars and text only; the background has its own field.
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba background = colour_mode_fill(obj.background);
    Layer layer(w, h, background);
    for (int y = 0; y < bar_h; ++y) {
        Rgba* row = layer.row(y);
        for (int x = 0; x < w; ++x) {
            if (bar_columns[static_cast<std::size_t>(x)]) row[x] = foreground;
        }
    }

    if (rows.show_text) {
        // For EAN the encoder's full text replaces the typed digits, so the line shows the check
        // digit too.
        std::string line = plan->prepared.content;
        if ((plan->symbology == Symbology::EAN13 || plan->symbology == Symbology::EAN8) &&
            !plan->symbol->full_text.empty())
            line = plan->symbol->full_text;
        // The 3 is the text gap that barcode_rows subtracts, so both must change together.
        draw_barcode_line(layer, line, rows.text_size, bar_h + 3, foreground);
    }
    return finish_barcode_layer(obj, std::move(layer));
}

}  // namespace lumeva
