// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstddef>
#include <thread>

namespace lumeva {

// Sizes a picture mask's bytes to n, not yet written. A mask of a big photo is
// hundreds of megabytes of fresh memory, whose first touch costs more than a
// fast decoder takes for the pixels: its pages are asked for as huge pages and
// mapped by a second thread ahead of the decoder's writes. Keep the returned
// thread (empty when none was needed) until the mask is written: it ends the
// mapping when it goes. Without map_ahead the writes map the pages, so memory
// grows only as the mask is written.
[[nodiscard]] std::jthread size_mask(UnwrittenBytes& dark, std::size_t n, bool map_ahead = true);

}  // namespace lumeva
