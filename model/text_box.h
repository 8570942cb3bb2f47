// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"

#include <string_view>

namespace lumeva {

// Where the lines of a text with a fixed box sit between its top and bottom.
enum class TextValign { top, middle, bottom };

// What a text with a fixed box does when its lines do not fit: nothing (the
// overflow is drawn), shrink the font until they fit, or wrap the words at the
// box's width and shrink when the lines are still too tall.
enum class TextFit { none, shrink, wrap };

// The stored words: "top", "middle", "bottom" and "none", "shrink", "wrap".
std::string_view text_valign_name(TextValign v);
std::string_view text_fit_name(TextFit f);

// A stored word, trimmed and case-folded; any other value is the default (top,
// none).
TextValign parse_text_valign(const Json& value);
TextFit parse_text_fit(const Json& value);

}  // namespace lumeva
