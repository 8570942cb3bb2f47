// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/colour.h"

#include "model/unicode_text.h"

#include <optional>
#include <string>

namespace lumeva {

namespace {
// Maps stored JSON values to colours and colours to their stored words. The Json overloads wrap
// the value in a view and hand it to the JsonView overloads, so both kinds of input follow the
// same rules. Those trim and lower-case the text first; a value that is not a string yields no
// word and ends in the fallback or in black.
std::optional<std::string> _folded_word(const JsonView& value)
{
    if (value.type != Json::value_t::string) return std::nullopt;
    return fold_lower(strip_unicode_space(value.text));
}
}  // namespace

std::string_view colour_name(Colour c)
{
    switch (c) {
    case Colour::black: return "black";
    case Colour::white: return "white";
    case Colour::transparent: break;
    }
    return "transparent";
}

std::string_view text_colour_name(TextColour c)
{
    return c == TextColour::white ? "white" : "black";
}

Colour parse_colour(const Json& value, Colour fallback)
{
    return parse_colour(json_view(value), fallback);
}

Colour parse_colour(const JsonView& value, Colour fallback)
{
    if (const auto word = _folded_word(value)) {
        // Comparing against colour_name keeps reading and writing on the same words.
        for (Colour c : {Colour::black, Colour::white, Colour::transparent})
            if (*word == colour_name(c)) return c;
    }
    return fallback;
}

TextColour parse_text_colour(const Json& value)
{
    return parse_text_colour(json_view(value));
}

TextColour parse_text_colour(const JsonView& value)
{
    const auto word = _folded_word(value);
    return word && *word == "white" ? TextColour::white : TextColour::black;
}

}  // namespace lumeva
