// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"

#include <string_view>

namespace lumeva {

// The two font families of texts.
enum class FontFamily { sans, serif };

// The stored words: "sans", "serif".
std::string_view font_family_name(FontFamily f);

// A stored family: serif when the trimmed, case-folded text says "serif", sans
// for every other value.
FontFamily parse_font_family(const Json& value);
FontFamily parse_font_family(const JsonView& value);

}  // namespace lumeva
