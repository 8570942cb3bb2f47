// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/layer.h"

#include "model/errors.h"
#include "model/translate.h"

#include <algorithm>
#include <cstring>

namespace lumeva {

// Sizes are checked before memory is taken: the filling constructor goes through for_overwrite,
// which checks, then allocates without writing, and fill then sets every pixel. A caller using
// for_overwrite directly must write them all itself before reading.
bool raster_size_fits(std::int64_t w, std::int64_t h)
{
    // Bounding each side first keeps the product within 64 bits: at most 40,000,000 squared,
    // 1.6e15.
    return w >= 1 && h >= 1 && w <= MAX_LAYER_PIXELS && h <= MAX_LAYER_PIXELS && w * h <= MAX_LAYER_PIXELS;
}

void check_raster_size(std::int64_t w, std::int64_t h)
{
    if (raster_size_fits(w, h)) return;
    const std::string width = std::to_string(w);
    const std::string height = std::to_string(h);
    if (w < 1 || h < 1) throw LumevaError(fill_text(tr_text("Drawing", "Ungültige Bildgröße %1 × %2"), {width, height}));
    throw LumevaError(fill_text(tr_text("Drawing", "Das Objekt ist zu groß zum Zeichnen (%1 × %2 Pixel, höchstens %3 "
                                                   "Megapixel)"),
                                {width, height, std::to_string(MAX_LAYER_PIXELS / 1'000'000)}));
}

Layer::Layer(int w, int h, Rgba fill)
{
    *this = for_overwrite(w, h);
    // The parameter hides the method of the same name, hence this->.
    this->fill(fill);
}

Layer Layer::for_overwrite(int w, int h)
{
    check_raster_size(w, h);
    Layer out;
    out.w_ = w;
    out.h_ = h;
    // Widened before multiplying, so the product is not formed in int; UnwrittenAllocator leaves
    // the new pixels indeterminate.
    out.px_.resize(static_cast<std::size_t>(w) * h);
    return out;
}

// Written as whole 32-bit words, which vectorises (a per-member copy does not).
void fill_pixels(Rgba* p, std::size_t n, Rgba c)
{
    static_assert(sizeof(Rgba) == 4);
    std::uint32_t word;
    // Copying the bytes keeps r, g, b, a in memory order on either endianness.
    std::memcpy(&word, &c, sizeof word);
    auto* bytes = reinterpret_cast<unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) std::memcpy(bytes + 4 * i, &word, sizeof word);
}

void Layer::fill(Rgba c)
{
    fill_pixels(px_.data(), px_.size(), c);
}

}  // namespace lumeva
