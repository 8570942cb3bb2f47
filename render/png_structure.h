// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeva {

// Walks the chunks of PNG bytes before they are decoded: each chunk whole within
// the bytes, the checksum of each critical chunk right, IHDR first and IEND
// reached. Raises LumevaError
// ("die PNG-Daten sind beschädigt") otherwise, so that a cut or damaged file is
// refused in our words before the PNG library would print its own to stderr.
// Bytes after IEND are ignored, as decoders do.
// Header checks only the chunks before the image data (what reading the size
// needs); Whole checks every one up to the end.
enum class PngCheck { Header, Whole };
void check_png_structure(const std::uint8_t* data, std::size_t size, PngCheck check = PngCheck::Whole);

}  // namespace lumeva
