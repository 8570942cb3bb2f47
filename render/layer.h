// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/errors.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace lumeva {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

inline constexpr Rgba OPAQUE_BLACK{0, 0, 0, 255};
inline constexpr Rgba OPAQUE_WHITE{255, 255, 255, 255};
inline constexpr Rgba CLEAR_BLACK{0, 0, 0, 0};
inline constexpr Rgba CLEAR_WHITE{255, 255, 255, 0};

// Layers larger than this are refused with a German message instead of being
// allocated (a font size of 100000 or a width of 10^9 must not take the memory).
inline constexpr std::int64_t MAX_LAYER_PIXELS = 40'000'000;

// True when a w × h raster is at least 1 × 1 and within MAX_LAYER_PIXELS.
bool raster_size_fits(std::int64_t w, std::int64_t h);
// Raises LumevaError unless raster_size_fits(w, h). Every raster the renderer
// allocates passes this check.
void check_raster_size(std::int64_t w, std::int64_t h);

// Allocates pixels without writing them: a layer's pixels are always written
// (filled or copied) before they are read, so the allocation leaves them alone
// instead of zeroing them first. Rgba is an aggregate, so the allocation itself
// begins the pixels' lifetime.
template <class T>
struct UnwrittenAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnwrittenAllocator<U>;
    };
    UnwrittenAllocator() = default;
    template <class U>
    UnwrittenAllocator(const UnwrittenAllocator<U>&) noexcept {}
    template <class U>
    void construct(U*) noexcept {}
    template <class U, class... Args>
    void construct(U* p, Args&&... args) { ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...); }
};

// Bytes whose every one the writer sets before any is read (a picture mask).
using UnwrittenBytes = std::vector<std::uint8_t, UnwrittenAllocator<std::uint8_t>>;

// Sets n pixels from p on to one colour.
void fill_pixels(Rgba* p, std::size_t n, Rgba c);

// An RGBA raster with straight (not premultiplied) alpha, row-major.
class Layer {
public:
    Layer() = default;
    // A w × h layer filled with one colour; refuses sizes beyond the limit.
    Layer(int w, int h, Rgba fill = CLEAR_BLACK);
    // A w × h layer whose pixels the caller writes, every one, before any is
    // read; refuses sizes beyond the limit.
    static Layer for_overwrite(int w, int h);

    int width() const { return w_; }
    int height() const { return h_; }
    Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * w_ + x]; }
    Rgba* row(int y) { return px_.data() + static_cast<std::size_t>(y) * w_; }
    const Rgba* row(int y) const { return px_.data() + static_cast<std::size_t>(y) * w_; }
    void fill(Rgba c);

    friend bool operator==(const Layer&, const Layer&) = default;

private:
    int w_ = 0;
    int h_ = 0;
    std::vector<Rgba, UnwrittenAllocator<Rgba>> px_;
};

// An 8-bit grey raster, row-major.
struct GreyImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> px;
};

// An 8-bit RGB raster, row-major, 3 bytes per pixel.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> px;

    RgbImage() = default;
    RgbImage(int w, int h, std::uint8_t value = 255)
        : width(w), height(h), px(static_cast<std::size_t>(w) * h * 3, value) {}
    std::uint8_t* pixel(int x, int y) { return px.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    const std::uint8_t* pixel(int x, int y) const { return px.data() + (static_cast<std::size_t>(y) * width + x) * 3; }
    friend bool operator==(const RgbImage&, const RgbImage&) = default;
};

}  // namespace lumeva
