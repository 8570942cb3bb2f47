// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace lumeva {

// Asks the kernel to back a large buffer that is about to be written with huge
// pages, which spares most page faults of its first writes. Buffers of a few
// megabytes and less, and systems without huge pages, are left as they are.
void prefer_huge_pages(void* data, std::size_t size);

}  // namespace lumeva
