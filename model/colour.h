// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"

#include <string_view>

namespace lumeva {

// The colour of a background, a rectangle's fill or its outline.
enum class Colour { black, white, transparent };

// The colour of a text's letters.
enum class TextColour { black, white };

// The stored words: "black", "white", "transparent".
std::string_view colour_name(Colour c);
std::string_view text_colour_name(TextColour c);

// A stored colour: a text, trimmed and case-folded, naming one of the three
// colours; any other value (another word, no text) is fallback.
Colour parse_colour(const Json& value, Colour fallback);
Colour parse_colour(const JsonView& value, Colour fallback);
// A stored colour of text: white when the trimmed, case-folded text says
// "white", black for every other value.
TextColour parse_text_colour(const Json& value);
TextColour parse_text_colour(const JsonView& value);

}  // namespace lumeva
