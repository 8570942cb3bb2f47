// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/text_layout.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "model/value_cleaning.h"
#include "render/fonts.h"
#include "render/rendered.h"
#include "render/text_wrap.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

namespace {

bool _is_line_break(char32_t c)
{
    switch (c) {
    case U'\n': case U'\r': case 0x0B: case 0x0C: case 0x1C: case 0x1D: case 0x1E:
    case 0x85: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::vector<std::string> split_text_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t here = pos;
        const char32_t c = next_code_point(text, pos);
        // A lone byte 0x85 is an invalid byte, not an encoded NEL.
        if (!_is_line_break(c) || (c == 0x85 && pos - here == 1)) continue;
        lines.emplace_back(text.substr(start, here - start));
        if (c == U'\r' && pos < text.size() && text[pos] == '\n') ++pos;
        start = pos;
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

std::size_t shaped_text_bytes(const LayoutObject& obj)
{
    if (!obj.is(ObjectKind::text) || !obj.text || is_blank(*obj.text)) return 0;
    return obj.text->size();
}

namespace {

// The lines measured in one font: their boxes, the slot height and the block's size.
struct _Measured {
    std::vector<TextLine> lines;
    std::int64_t glyph_h = 1;
    std::int64_t content_w = 1;
    std::int64_t content_h = 1;
};

_Measured _measure(const std::vector<std::string>& lines, const Font& font, int line_spacing)
{
    _Measured m;
    m.lines.reserve(lines.size());
    // Every empty line is measured as one space: shaped once, copied after that.
    std::optional<TextLine> empty_line;
    for (const std::string& line : lines) {
        TextLine tl;
        if (line.empty() && empty_line) {
            tl = *empty_line;
        } else {
            tl.shaped = font.shape(line.empty() ? std::string_view(" ") : std::string_view(line));
            tl.box = font.line_box(tl.shaped);
            if (line.empty()) empty_line = tl;
        }
        tl.width = std::max<std::int64_t>(1, tl.box.width());
        m.content_w = std::max(m.content_w, tl.width);
        m.glyph_h = std::max(m.glyph_h, tl.box.height());
        m.lines.push_back(std::move(tl));
    }
    const std::int64_t n = static_cast<std::int64_t>(m.lines.size());
    m.content_h = m.glyph_h * n + std::int64_t(line_spacing) * (n - 1);
    return m;
}

// What a fixed box's fit tries at each font size.
struct _Fitting {
    const LayoutObject& obj;
    const std::vector<std::string>& lines;
    TextBoxSize box;
    TextFit fit;
    int line_spacing;

    struct Try {
        int size = 1;
        std::shared_ptr<Font> font;
        _Measured measured;
        bool fits = false;
    };

    // The lines at one size; wrapped ones break a word too wide for the box
    // only when break_words says so (else it overflows on a line of its own).
    Try at(int size, bool break_words) const
    {
        Try t;
        t.size = size;
        t.font = get_font_for_pixel_height(size, obj.font_family.value_or(FontFamily::sans), obj.bold.value_or(false),
                                           obj.italic.value_or(false));
        if (fit == TextFit::wrap) {
            const std::int64_t limit = std::max<std::int64_t>(1, box.width - 2);
            const Font& font = *t.font;
            const LineWidth width = [&font](std::string_view s) {
                return std::max<std::int64_t>(1, font.line_box(s.empty() ? std::string_view(" ") : s).width());
            };
            std::vector<std::string> wrapped;
            for (const std::string& line : lines)
                for (std::string& part : wrap_line(line, width, limit, break_words)) wrapped.push_back(std::move(part));
            t.measured = _measure(wrapped, font, line_spacing);
        } else {
            t.measured = _measure(lines, *t.font, line_spacing);
        }
        t.fits = t.measured.content_w + 2 <= box.width && t.measured.content_h + 2 <= box.height;
        return t;
    }

    // The largest size from lowest to size at which the lines fit, found by
    // halving between a size that fits and one that does not, the first guess
    // taken from how far the set size misses; the lines at lowest when none fits.
    Try largest_fitting(int size, int lowest, bool break_words) const
    {
        Try first = at(size, break_words);
        if (first.fits || size <= lowest) return first;
        const double w = double(std::max<std::int64_t>(1, box.width - 2)) / double(first.measured.content_w);
        const double h = double(std::max<std::int64_t>(1, box.height - 2)) / double(first.measured.content_h);
        // Wrapped lines grow in number as they shrink in width: their height goes with the square.
        const double ratio = fit == TextFit::wrap ? std::min({1.0, w, std::sqrt(std::min(1.0, h))}) : std::min(w, h);
        std::optional<Try> fitting, failing;  // at lo and at hi
        int lo = lowest - 1, hi = size;       // lo fits (lowest - 1: none known), hi does not
        int probe = static_cast<int>(std::clamp(std::floor(size * ratio), double(lowest), double(size - 1)));
        while (hi - lo > 1) {
            Try t = at(probe, break_words);
            if (t.fits) {
                lo = probe;
                fitting = std::move(t);
            } else {
                hi = probe;
                failing = std::move(t);
            }
            probe = lo + (hi - lo) / 2;
        }
        if (fitting) return std::move(*fitting);
        return std::move(*failing);  // at lowest
    }

    // What the fit gives for the set size. Wrapping keeps words whole while
    // that costs at most half the size; a word that would need more is broken
    // where it must, at the largest size at which the lines then fit.
    Try fitted(int size) const
    {
        if (fit == TextFit::none) return at(size, false);
        if (fit == TextFit::shrink) return largest_fitting(size, 1, false);
        Try whole = largest_fitting(size, std::max(1, (size + 1) / 2), false);
        if (whole.fits) return whole;
        return largest_fitting(size, 1, true);
    }
};

std::int64_t _centred(std::int64_t room, std::int64_t size)
{
    return static_cast<std::int64_t>(std::nearbyint(double(room - size) / 2.0));
}

}  // namespace

std::int64_t TextLayout::left() const
{
    std::int64_t x = lines.empty() ? 1 : lines.front().x;
    for (const TextLine& line : lines) x = std::min(x, line.x);
    return x - 1;
}

std::int64_t TextLayout::right() const
{
    std::int64_t r = 1;
    for (const TextLine& line : lines) r = std::max(r, line.x + line.width);
    return r + 1;
}

std::optional<TextBoxSize> text_box_size(const LayoutObject& obj)
{
    if (!obj.box_width || !obj.box_height) return std::nullopt;
    return TextBoxSize{std::max<std::int64_t>(1, whole_value(obj.box_width, 1)),
                       std::max<std::int64_t>(1, whole_value(obj.box_height, 1))};
}

std::optional<std::string_view> drawn_text(const LayoutObject& obj)
{
    const std::string_view text = obj.text ? std::string_view(*obj.text) : std::string_view();
    if (is_blank(text)) return std::nullopt;
    if (text.size() > MAX_TEXT_BYTES)
        throw LumevaError(fill_text(tr_text("Drawing", "Der Text ist zu lang zum Zeichnen (%1 Byte, höchstens %2 Byte)."),
                                    {std::to_string(text.size()), std::to_string(MAX_TEXT_BYTES)}));
    if (text_box_size(obj) && obj.fit == TextFit::wrap && text.size() > MAX_WRAPPED_TEXT_BYTES)
        throw LumevaError(fill_text(tr_text("Drawing", "Der Text ist zu lang zum Umbrechen (%1 Byte, höchstens %2 Byte)."),
                                    {std::to_string(text.size()), std::to_string(MAX_WRAPPED_TEXT_BYTES)}));
    return text;
}

std::optional<TextLayout> layout_text(const LayoutObject& obj)
{
    const std::optional<std::string_view> drawn = drawn_text(obj);
    if (!drawn) return std::nullopt;
    const std::string_view text = *drawn;
    const std::optional<TextBoxSize> box = text_box_size(obj);
    const TextFit fit = box ? obj.fit.value_or(TextFit::none) : TextFit::none;

    TextLayout out;
    out.font_size = std::max(1, rounded_field(obj.font_size, 22));
    out.line_spacing = std::max(0, rounded_field(obj.line_spacing, 8));
    const std::vector<std::string> lines = split_text_lines(text);

    if (!box) {
        out.font = get_font_for_pixel_height(out.font_size, obj.font_family.value_or(FontFamily::sans),
                                             obj.bold.value_or(false), obj.italic.value_or(false));
        _Measured m = _measure(lines, *out.font, out.line_spacing);
        out.lines = std::move(m.lines);
        out.glyph_h = m.glyph_h;
        out.content_w = m.content_w;
        out.content_h = m.content_h;
        out.box_w = m.content_w + 2;
        out.box_h = m.content_h + 2;
    } else {
        const _Fitting fitting{obj, lines, *box, fit, out.line_spacing};
        _Fitting::Try t = fitting.fitted(out.font_size);
        out.font = std::move(t.font);
        out.font_size = t.size;
        out.lines = std::move(t.measured.lines);
        out.glyph_h = t.measured.glyph_h;
        out.content_w = t.measured.content_w;
        out.content_h = t.measured.content_h;
        out.box_w = box->width;
        out.box_h = box->height;
        out.fixed_box = true;
    }

    // Without a fixed box the lines always lie within it, so the columns are at least 1.
    const TextAlign align = obj.align.value_or(TextAlign::left);
    for (TextLine& line : out.lines) {
        std::int64_t x = 1;
        if (align == TextAlign::center) x = _centred(out.box_w, line.width);
        else if (align == TextAlign::right) x = out.box_w - line.width - 1;
        line.x = out.fixed_box ? x : std::max<std::int64_t>(1, x);
    }
    if (out.fixed_box) {
        switch (obj.valign.value_or(TextValign::top)) {
        case TextValign::top: out.first_y = 1; break;
        case TextValign::middle: out.first_y = _centred(out.box_h, out.content_h); break;
        case TextValign::bottom: out.first_y = out.box_h - out.content_h - 1; break;
        }
    }
    return out;
}

}  // namespace lumeva
