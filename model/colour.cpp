// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/colour.h"

#include "model/unicode_text.h"

#include <optional>
#include <string>

namespace lumeva {

namespace {
std::optional<std::string> _folded_word(const Json& value)
{
    if (!value.is_string()) return std::nullopt;
    return fold_lower(strip_unicode_space(value.get_ref<const std::string&>()));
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
    if (const auto word = _folded_word(value)) {
        for (Colour c : {Colour::black, Colour::white, Colour::transparent})
            if (*word == colour_name(c)) return c;
    }
    return fallback;
}

TextColour parse_text_colour(const Json& value)
{
    const auto word = _folded_word(value);
    return word && *word == "white" ? TextColour::white : TextColour::black;
}

}  // namespace lumeva
