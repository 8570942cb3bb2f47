// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/mask_memory.h"

#include <system_error>
#include <thread>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lumeva {

namespace {

// Below this the plain way is as fast.
constexpr std::size_t BIG_MASK_BYTES = std::size_t(32) << 20;
constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t(2) << 20;

#if defined(__linux__) && !defined(MADV_POPULATE_WRITE)
constexpr int MADV_POPULATE_WRITE = 23;  // Linux 5.14; older kernels refuse it, which only costs the speed
#endif

}  // namespace

std::jthread size_mask(UnwrittenBytes& dark, std::size_t n, bool map_ahead)
{
#ifdef __linux__
    if (n >= BIG_MASK_BYTES && dark.empty()) {
        dark.reserve(n);
        const auto start = reinterpret_cast<std::uintptr_t>(dark.data());
        const std::uintptr_t begin = (start + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
        const std::uintptr_t end = (start + n) & ~(HUGE_PAGE - 1);
        if (end > begin) {
            void* region = reinterpret_cast<void*>(begin);
            const std::size_t length = end - begin;
            madvise(region, length, MADV_HUGEPAGE);
            dark.resize(n);
            if (!map_ahead) return {};
            // Mapping the pages changes no byte, so it may run beside the
            // decoder's writes; it runs ahead of them, being faster.
            try {
                return std::jthread([region, length] { madvise(region, length, MADV_POPULATE_WRITE); });
            } catch (const std::system_error&) {
                return {};  // no thread to spare: the writes map the pages themselves
            }
        }
    }
#endif
    dark.resize(n);
    return {};
}

}  // namespace lumeva
