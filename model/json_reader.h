// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/layout_entry.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace lumeva {

// Guards against hostile documents: deeper nesting or more values (objects,
// arrays, numbers, texts, booleans, nulls) than any real layout has are refused
// before they can take much memory.
inline constexpr int MAX_JSON_DEPTH = 200;
inline constexpr long MAX_JSON_VALUES = 2'000'000;

// Reads UTF-8 JSON text in time linear in its length. A number
// beyond the range of real numbers (1e400) is valid and reads as an infinity,
// which no number reader accepts. A key that occurs twice in an object keeps its
// first place and its last value. Raises LumevaError with a German description:
// a byte order mark, a syntax error with its line and column, an early end, too
// deep nesting or too many values.
Json read_json_text(std::string_view text);
// The same for a text followed by at least JSON_PADDING readable bytes, which
// spares the fast reader a padded copy of it.
inline constexpr std::size_t JSON_PADDING = 64;
Json read_json_text_padded(std::string_view text);

// A layout's document read as read_json_text reads it, but for the entries of
// the root's "objects" array: each object among them goes to entry as soon as it
// is read (with its place in the array and the array's size), as the fields a
// record is read from, while root gets the other members and an empty array for
// "objects". False when only read_json_text can read the text: a syntax error,
// a root that is no object, a second "objects" member, too deep nesting, too
// many values, ... (the entries handed until then are to be dropped). Raises
// LumevaError for a byte order mark. padded as for read_json_text_padded.
using LayoutEntrySink = std::function<void(std::size_t index, std::size_t count, const EntryFields& entry)>;
bool read_json_layout(std::string_view text, bool padded, Json& root, const LayoutEntrySink& entry);

// The same read with the JSON library's reader alone: the reference for the fast
// reader, and the source of every error message.
Json _read_json_text_stepwise(std::string_view text);

}  // namespace lumeva
