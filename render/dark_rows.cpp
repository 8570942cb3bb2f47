// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/dark_rows.h"

#include "render/picture_decoder.h"

#include <bit>
#include <cstring>

namespace lumeva {

namespace {

constexpr bool LITTLE = std::endian::native == std::endian::little;
constexpr int R_SHIFT = LITTLE ? 0 : 24, G_SHIFT = LITTLE ? 8 : 16, B_SHIFT = LITTLE ? 16 : 8, A_SHIFT = LITTLE ? 24 : 0;

std::uint32_t _pixel(const std::uint8_t* in, std::size_t i)
{
    std::uint32_t p;
    std::memcpy(&p, in + 4 * i, 4);
    return p;
}

bool _dark(std::uint32_t p)
{
    return is_dark_601(static_cast<int>((p >> R_SHIFT) & 0xFF), static_cast<int>((p >> G_SHIFT) & 0xFF),
                       static_cast<int>((p >> B_SHIFT) & 0xFF));
}

}  // namespace

void dark_rows_grey(const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    // A grey pixel's luminance is its value: the weights add up to 1000.
    for (std::size_t i = 0; i < n; ++i) out[i] = in[i] < PICTURE_THRESHOLD;
}

// Four bytes a pixel read as one 32-bit lane let the compiler vectorise the
// weighted sum, with wider lanes where the processor has them.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void dark_rows_rgbx(const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) out[i] = _dark(_pixel(in, i));
}

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void dark_rows_rgba(const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t p = _pixel(in, i);
        out[i] = ((p >> A_SHIFT) & 0xFF) >= MIN_OPAQUE_ALPHA && _dark(p);
    }
}

}  // namespace lumeva
