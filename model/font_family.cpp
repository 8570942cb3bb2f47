// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/font_family.h"

#include "model/unicode_text.h"

namespace lumeva {

// Converts font families to their stored words and back; the Json parser defers to the JsonView
// one, where " Serif " gives serif and a number gives sans.
std::string_view font_family_name(FontFamily f)
{
    return f == FontFamily::serif ? "serif" : "sans";
}

FontFamily parse_font_family(const Json& value)
{
    return parse_font_family(json_view(value));
}

FontFamily parse_font_family(const JsonView& value)
{
    if (value.type == Json::value_t::string && fold_lower(strip_unicode_space(value.text)) == "serif")
        return FontFamily::serif;
    return FontFamily::sans;
}

}  // namespace lumeva
