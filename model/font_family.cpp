// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/font_family.h"

#include "model/unicode_text.h"

namespace lumeva {

std::string_view font_family_name(FontFamily f)
{
    return f == FontFamily::serif ? "serif" : "sans";
}

FontFamily parse_font_family(const Json& value)
{
    if (value.is_string() && fold_lower(strip_unicode_space(value.get_ref<const std::string&>())) == "serif")
        return FontFamily::serif;
    return FontFamily::sans;
}

}  // namespace lumeva
