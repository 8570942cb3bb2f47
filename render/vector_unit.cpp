// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/vector_unit.h"

#include <algorithm>
#include <atomic>

namespace lumeva {

namespace {

// Combines a processor check made once with a cap that can change at run time; the cap starts at
// the widest unit, so it restricts nothing until lowered.
std::atomic<VectorUnit> g_cap{VectorUnit::avx2};

}  // namespace

VectorUnit detected_vector_unit()
{
    static const VectorUnit detected = [] {
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2")) return VectorUnit::avx2;
#endif
        return VectorUnit::baseline;
    }();
    return detected;
}

VectorUnit vector_unit()
{
    // std::min relies on the enumerators being declared from narrowest to widest.
    return std::min(detected_vector_unit(), g_cap.load(std::memory_order_relaxed));
}

VectorUnit limit_vector_unit(VectorUnit cap)
{
    return g_cap.exchange(cap);
}

}  // namespace lumeva
