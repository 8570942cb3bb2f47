// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/text_box.h"

#include "model/unicode_text.h"

#include <string>

namespace lumeva {

namespace {

// Maps the vertical position and the fitting mode of a text to stored words and back, both parsers
// comparing the trimmed, lower-case word made here.
std::string _word(const Json& value)
{
    // The empty word equals none of the names, so a number or null ends as the default; get_ref
    // would throw on it.
    if (!value.is_string()) return {};
    return fold_lower(strip_unicode_space(value.get_ref<const std::string&>()));
}

}  // namespace

std::string_view text_valign_name(TextValign v)
{
    switch (v) {
    case TextValign::middle: return "middle";
    case TextValign::bottom: return "bottom";
    case TextValign::top: break;
    }
    return "top";
}

std::string_view text_fit_name(TextFit f)
{
    switch (f) {
    case TextFit::shrink: return "shrink";
    case TextFit::wrap: return "wrap";
    case TextFit::none: break;
    }
    return "none";
}

TextValign parse_text_valign(const Json& value)
{
    const std::string word = _word(value);
    if (word == "middle") return TextValign::middle;
    if (word == "bottom") return TextValign::bottom;
    return TextValign::top;
}

// "none" needs no test of its own, since it ends in the same default as an unknown word.
TextFit parse_text_fit(const Json& value)
{
    const std::string word = _word(value);
    if (word == "shrink") return TextFit::shrink;
    if (word == "wrap") return TextFit::wrap;
    return TextFit::none;
}

}  // namespace lumeva
