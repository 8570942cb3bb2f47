// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lumeva {

// The bytes of a text file as spreadsheets and editors write them, in UTF-8:
// - a UTF-8 byte-order mark is dropped;
// - a UTF-16 file (little or big endian, recognised by its byte-order mark) is
//   converted;
// - valid UTF-8 stays as it is;
// - anything else is read as Windows-1252, the encoding of German office exports,
//   unless it also holds UTF-8 letters of Latin-1 or punctuation of U+2000..U+2FFF
//   (ä, é, “, €, …): such a file mixes two encodings, and reading it either way
//   would change some of its letters.
// A mixed file, a byte that Windows-1252 leaves undefined, a NUL byte (a sign
// of a binary file) or broken UTF-16 raises LumevaError naming the file line (1-based) where
// the first such byte stands.
std::string text_file_to_utf8(std::string_view bytes);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace lumeva
