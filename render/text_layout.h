// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/font_face.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// The text split at line breaks: LF, CR, CR LF, VT, FF, 0x1C, 0x1D, 0x1E, NEL,
// U+2028 and U+2029. A break at the very end starts no further line.
std::vector<std::string> split_text_lines(std::string_view text);

struct TextLine {
    ShapedLine shaped;       // an empty line is shaped as one space
    LineBox box;
    std::int64_t width = 1;  // max(1, box width)
    std::int64_t x = 1;      // the column of its box's left edge, in the object's unrotated box
};

// Longer texts are refused before they are split and shaped, which takes about
// a hundred bytes per character or line: a megabyte of text is far beyond what a
// layer shows at any usable size, and this bounds the memory a file can demand.
inline constexpr std::size_t MAX_TEXT_BYTES = 1'000'000;

// The texts of one layout together: a composition draws, and a save measures, at
// most this many bytes of text. Shaping takes a quarter of a microsecond or more
// per character, and a layout file may hold hundreds of texts at the limit; real
// layouts hold a few kilobytes.
inline constexpr std::size_t MAX_LAYOUT_TEXT_BYTES = 2'000'000;

// The bytes layout_text shapes for the record: the length of its text, or 0 when
// it is no text object or its text is blank.
std::size_t shaped_text_bytes(const LayoutObject& obj);

// The fixed box of a text record: both sides present, each at least 1.
struct TextBoxSize {
    std::int64_t width = 1;
    std::int64_t height = 1;
};
std::optional<TextBoxSize> text_box_size(const LayoutObject& obj);

// The measured lines of a text record and where they sit: one slot of glyph_h
// rows per line, line_spacing rows between slots, a 1-pixel margin around them.
// Without a fixed box the object's box (box_w × box_h) is just large enough for
// them; with one it is the fixed box, and the lines are aligned in it, at the
// font size the fit chose (font_size), wrapped when the fit wraps.
struct TextLayout {
    std::shared_ptr<Font> font;
    int font_size = 22;
    int line_spacing = 8;
    std::vector<TextLine> lines;
    std::int64_t glyph_h = 1;
    std::int64_t box_w = 1;
    std::int64_t box_h = 1;
    bool fixed_box = false;
    std::int64_t content_w = 1;  // the widest line
    std::int64_t content_h = 1;  // the slots and the spacing between them
    std::int64_t first_y = 1;    // the top row of the first slot

    // The lines and their margin, in the object's unrotated box: within
    // [0, box_w) × [0, box_h) unless they do not fit a fixed box.
    std::int64_t left() const;
    std::int64_t right() const;
    std::int64_t top() const { return first_y - 1; }
    std::int64_t bottom() const { return first_y + content_h + 1; }
    bool fits() const { return left() >= 0 && top() >= 0 && right() <= box_w && bottom() <= box_h; }
};

// Texts beyond this many bytes are not wrapped: wrapping measures every word at
// every size the fit tries, and a tag shows a few hundred characters at most.
inline constexpr std::size_t MAX_WRAPPED_TEXT_BYTES = 20'000;

// The text a record draws: nothing when it is empty or only white space;
// LumevaError as layout_text for one too long.
std::optional<std::string_view> drawn_text(const LayoutObject& obj);

// Nothing when the text is empty or only white space; LumevaError when any
// other text is longer than MAX_TEXT_BYTES, or longer than
// MAX_WRAPPED_TEXT_BYTES when its fit wraps.
std::optional<TextLayout> layout_text(const LayoutObject& obj);

}  // namespace lumeva
