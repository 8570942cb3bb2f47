// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/text_layout.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_text.h"
#include "render/fonts.h"
#include "render/rendered.h"

#include <algorithm>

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

std::optional<TextLayout> layout_text(const LayoutObject& obj)
{
    const std::string_view text = obj.text ? std::string_view(*obj.text) : std::string_view();
    if (is_blank(text)) return std::nullopt;
    if (text.size() > MAX_TEXT_BYTES)
        throw LumevaError(fill_text(tr_text("Drawing", "Der Text ist zu lang zum Zeichnen (%1 Byte, höchstens %2 Byte)."),
                                    {std::to_string(text.size()), std::to_string(MAX_TEXT_BYTES)}));

    TextLayout out;
    out.font_size = std::max(1, rounded_field(obj.font_size, 22));
    out.line_spacing = std::max(0, rounded_field(obj.line_spacing, 8));
    out.font = get_font_for_pixel_height(out.font_size, obj.font_family.value_or(FontFamily::sans), obj.bold.value_or(false),
                                         obj.italic.value_or(false));

    const std::vector<std::string> lines = split_text_lines(text);
    out.lines.reserve(lines.size());
    std::int64_t content_w = 1;
    // Every empty line is measured as one space: shaped once, copied after that.
    std::optional<TextLine> empty_line;
    for (const std::string& line : lines) {
        TextLine tl;
        if (line.empty() && empty_line) {
            tl = *empty_line;
        } else {
            tl.shaped = out.font->shape(line.empty() ? std::string_view(" ") : std::string_view(line));
            tl.box = out.font->line_box(tl.shaped);
            if (line.empty()) empty_line = tl;
        }
        tl.width = std::max<std::int64_t>(1, tl.box.width());
        content_w = std::max(content_w, tl.width);
        out.glyph_h = std::max(out.glyph_h, tl.box.height());
        out.lines.push_back(std::move(tl));
    }
    const std::int64_t n = static_cast<std::int64_t>(out.lines.size());
    const std::int64_t content_h = out.glyph_h * n + std::int64_t(out.line_spacing) * (n - 1);
    out.box_w = content_w + 2;
    out.box_h = content_h + 2;
    return out;
}

}  // namespace lumeva
