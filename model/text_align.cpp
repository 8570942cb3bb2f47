// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/text_align.h"

#include "model/unicode_text.h"

#include <string>

namespace lumeva {

// Turns an alignment into its stored word and back, with left as the result for whatever is not
// recognised; both parsers share the word list of the view overload.
std::string_view text_align_name(TextAlign a)
{
    switch (a) {
    case TextAlign::center: return "center";
    case TextAlign::right: return "right";
    case TextAlign::left: break;
    }
    return "left";
}

TextAlign parse_text_align(const Json& value)
{
    return parse_text_align(json_view(value));
}

TextAlign parse_text_align(const JsonView& value)
{
    if (value.type != Json::value_t::string) return TextAlign::left;
    // Folding lowers Ü as well as ASCII, so " RECHTSBÜNDIG " matches "rechtsbündig".
    const std::string word = fold_lower(strip_unicode_space(value.text));
    if (word == "center" || word == "zentriert") return TextAlign::center;
    if (word == "right" || word == "rechtsbuendig" || word == "rechtsbündig") return TextAlign::right;
    return TextAlign::left;
}

}  // namespace lumeva
