// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/json.h"
#include "model/json_view.h"

#include <string_view>

namespace lumeva {

// How the lines of a text sit in its box.
enum class TextAlign { left, center, right };

// The stored words: "left", "center", "right".
std::string_view text_align_name(TextAlign a);

// A stored alignment, trimmed and case-folded: "center" or "zentriert" is
// center, "right", "rechtsbuendig" or "rechtsbündig" is right, every other
// value left.
TextAlign parse_text_align(const Json& value);
TextAlign parse_text_align(const JsonView& value);

}  // namespace lumeva
