// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace lumeva {

// The TrueType file compiled into the program (Noto Sans Regular), the face that
// is used when no font file beside the executable can be opened.
std::span<const std::uint8_t> builtin_font_data();

// The one pixel size at which the built-in font is used, whatever was asked for.
inline constexpr int BUILTIN_FONT_PIXEL_SIZE = 12;

}  // namespace lumeva
