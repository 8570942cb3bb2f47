// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumeva {

// Sizes a picture mask's bytes to n zeros. A mask of a big photo is hundreds of
// megabytes of fresh memory, whose first touch costs more than a fast decoder
// takes for the pixels: its pages are asked for as huge pages and mapped by a
// second thread ahead of the zeroing. The result is the same as resize(n).
void size_mask(std::vector<std::uint8_t>& dark, std::size_t n);

}  // namespace lumeva
