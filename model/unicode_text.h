// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lumeva {

// Small UTF-8 helpers for the value cleaners and the text rasterizer. Invalid
// UTF-8 bytes are treated as single code points of their own and never crash.

// True for the characters that count as white space in text (blank, tab, the line
// and paragraph separators, no-break and typographic spaces, ...).
bool is_unicode_space(char32_t c);

// The text without white space at both ends.
std::string_view strip_unicode_space(std::string_view text);

// True when the text is empty or holds only white space.
bool is_blank(std::string_view text);

// Case folding for matching words: ASCII and Latin-1 letters, plus the few other
// characters whose case partner is an ASCII letter (Kelvin sign, dotless i, long s,
// the f/s ligatures).
std::string fold_lower(std::string_view text);
std::string fold_upper(std::string_view text);

// Decodes one code point at text[pos] and advances pos; an invalid byte decodes as
// itself (0x80..0xFF) and advances by one.
char32_t next_code_point(std::string_view text, std::size_t& pos);
void append_utf8(std::string& out, char32_t c);

}  // namespace lumeva
