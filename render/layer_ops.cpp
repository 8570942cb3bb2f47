// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/layer_ops.h"

#include "render/turn_sampling.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace lumeva {

namespace {

// An odd multiple of 45 degrees in [0, 360): cos and sin share one magnitude.
bool _is_diagonal(double d)
{
    return d == 45.0 || d == 135.0 || d == 225.0 || d == 315.0;
}

// cos and sin of a clockwise angle in degrees, exact for multiples of 90 and of
// equal magnitude at the diagonals (std::cos and std::sin differ in the last bit
// there).
void _exact_cos_sin(double degrees, double& c, double& s)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) { c = 1; s = 0; return; }
    if (d == 90.0) { c = 0; s = 1; return; }
    if (d == 180.0) { c = -1; s = 0; return; }
    if (d == 270.0) { c = 0; s = -1; return; }
    if (_is_diagonal(d)) {
        c = d < 90.0 || d > 270.0 ? M_SQRT1_2 : -M_SQRT1_2;
        s = d < 180.0 ? M_SQRT1_2 : -M_SQRT1_2;
        return;
    }
    const double r = d * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

// Source index of destination index i when n source pixels map onto m.
inline int _nearest_index(std::int64_t i, std::int64_t n, std::int64_t m)
{
    return static_cast<int>(((2 * i + 1) * n) / (2 * m));
}

}  // namespace

Layer two_colour_layer(int w, int h, std::span<const std::uint8_t> mask, Rgba foreground, Rgba background)
{
    Layer out = Layer::for_overwrite(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y) * w;
        Rgba* row = out.row(y);
        for (int x = 0; x < w; ++x) row[x] = m[x] ? foreground : background;
    }
    return out;
}

Layer palette_layer(int w, int h, std::span<const std::uint8_t> mask, const std::array<Rgba, 3>& colours)
{
    Layer out = Layer::for_overwrite(w, h);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* m = mask.data() + static_cast<std::size_t>(y) * w;
        Rgba* row = out.row(y);
        for (int x = 0; x < w; ++x) row[x] = colours[m[x]];
    }
    return out;
}

Layer two_colour_layer(const GreyImage& grey, int threshold, Rgba foreground, Rgba background)
{
    std::vector<std::uint8_t> mask(grey.px.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = grey.px[i] < threshold ? 1 : 0;
    return two_colour_layer(grey.width, grey.height, mask, foreground, background);
}

Layer resize_nearest(const Layer& src, int w, int h)
{
    Layer out = Layer::for_overwrite(w, h);
    std::vector<int> xs(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) xs[static_cast<std::size_t>(x)] = _nearest_index(x, src.width(), w);
    for (int y = 0; y < h; ++y) {
        const Rgba* s = src.row(_nearest_index(y, src.height(), h));
        Rgba* d = out.row(y);
        for (int x = 0; x < w; ++x) d[x] = s[xs[static_cast<std::size_t>(x)]];
    }
    return out;
}

namespace {

template <class Bytes>
Bytes _resize_nearest(std::span<const std::uint8_t> mask, int w, int h, int new_w, int new_h)
{
    check_raster_size(new_w, new_h);
    Bytes out(static_cast<std::size_t>(new_w) * new_h);
    std::vector<int> xs(static_cast<std::size_t>(new_w));
    for (int x = 0; x < new_w; ++x) xs[static_cast<std::size_t>(x)] = _nearest_index(x, w, new_w);
    for (int y = 0; y < new_h; ++y) {
        const std::uint8_t* s = mask.data() + static_cast<std::size_t>(_nearest_index(y, h, new_h)) * w;
        std::uint8_t* d = out.data() + static_cast<std::size_t>(y) * new_w;
        for (int x = 0; x < new_w; ++x) d[x] = s[xs[static_cast<std::size_t>(x)]];
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> resize_nearest(std::span<const std::uint8_t> mask, int w, int h, int new_w, int new_h)
{
    return _resize_nearest<std::vector<std::uint8_t>>(mask, w, h, new_w, new_h);
}

UnwrittenBytes resize_nearest_unzeroed(std::span<const std::uint8_t> mask, int w, int h, int new_w, int new_h)
{
    return _resize_nearest<UnwrittenBytes>(mask, w, h, new_w, new_h);
}

namespace {

// The angle reduced into [0, 360).
double _reduced_degrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Exact quarter turn clockwise by quarters × 90 degrees.
Layer _quarter_turn(const Layer& src, int quarters)
{
    const int w = src.width();
    const int h = src.height();
    Layer out = quarters == 2 ? Layer::for_overwrite(w, h) : Layer::for_overwrite(h, w);
    for (int y = 0; y < out.height(); ++y) {
        Rgba* d = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            switch (quarters) {
            case 1: d[x] = src.at(y, h - 1 - x); break;
            case 2: d[x] = src.at(w - 1 - x, h - 1 - y); break;
            default: d[x] = src.at(w - 1 - y, x); break;
            }
        }
    }
    return out;
}

}  // namespace

void rotated_size(int w, int h, double degrees, int& out_w, int& out_h)
{
    const double d = _reduced_degrees(degrees);
    if (d == 0.0 || d == 180.0) {
        out_w = w;
        out_h = h;
        return;
    }
    if (d == 90.0 || d == 270.0) {
        out_w = h;
        out_h = w;
        return;
    }
    double c, s;
    _exact_cos_sin(d, c, s);
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    const double corners[4][2] = {{0, 0}, {double(w), 0}, {double(w), double(h)}, {0, double(h)}};
    double min_x = INFINITY, max_x = -INFINITY, min_y = INFINITY, max_y = -INFINITY;
    for (const auto& p : corners) {
        const double dx = p[0] - cx;
        const double dy = p[1] - cy;
        const double x = dx * c - dy * s + cx;
        const double y = dx * s + dy * c + cy;
        min_x = std::min(min_x, x);
        max_x = std::max(max_x, x);
        min_y = std::min(min_y, y);
        max_y = std::max(max_y, y);
    }
    out_w = static_cast<int>(std::ceil(max_x) - std::floor(min_x));
    out_h = static_cast<int>(std::ceil(max_y) - std::floor(min_y));
}

namespace {

// The first x in [0, n) where the monotone predicate differs from first =
// pred(0), or n when it never does. The guess (any column) only decides where
// the search looks first: near the true change, four tests settle it.
template <class Pred>
int _first_change(int n, const Pred& pred, bool first, int guess)
{
    if (pred(n - 1) == first) return n;
    int lo = 0;      // pred(lo) == first
    int hi = n - 1;  // pred(hi) != first
    const int g = std::clamp(guess, 1, n - 1);
    const bool at_g = pred(g) == first;
    (at_g ? lo : hi) = g;
    if (hi - lo > 1) {
        const int next = at_g ? g + 1 : g - 1;
        (pred(next) == first ? lo : hi) = next;
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        (pred(mid) == first ? lo : hi) = mid;
    }
    return hi;
}

// Narrows [lo, hi) to the columns of a row where a monotone predicate holds.
template <class Pred>
void _narrow_to(int n, const Pred& pred, int guess, int& lo, int& hi)
{
    const bool first = pred(0);
    const int change = _first_change(n, pred, first, guess);
    if (first) hi = std::min(hi, change);
    else lo = std::max(lo, change);
}

// Roughly the column where k + m·u reaches t, u = x + ½ − half_nw, within [0, n].
int _crossing_guess(double t, double k, double m, double half_nw, int n)
{
    const double x = (t - k) / m + half_nw - 0.5;
    if (!(x > 0)) return 0;  // also for a zero slope
    if (x >= n) return n;
    return static_cast<int>(std::ceil(x));
}

// Writes one turned row: columns whose sample lies in the source take it, the
// others the fill. Both sample coordinates are monotone in x
// (a product by a constant, then sums with constants, each rounded), so each
// of the four bounds tests changes value at most once along the row and the
// columns inside form one interval, found with the exact per-pixel tests; the
// straight-line estimate of each crossing only tells the search where to start.
void _turn_row(Rgba* dst, int nw, const Layer& src, Rgba fill, const TurnRow& row)
{
    const double w = src.width();
    const double h = src.height();
    int lo = 0;
    int hi = nw;
    const double kx = row.a1 + row.a2;
    const double ky = row.b1 + row.b2;
    const auto guess_x = [&](double t) { return _crossing_guess(t, kx, row.c, row.half_nw, nw); };
    const auto guess_y = [&](double t) { return _crossing_guess(t, ky, -row.s, row.half_nw, nw); };
    _narrow_to(nw, [&](int x) { return row.sample_x(x) >= 0; }, guess_x(0), lo, hi);
    _narrow_to(nw, [&](int x) { return row.sample_x(x) < w; }, guess_x(w), lo, hi);
    _narrow_to(nw, [&](int x) { return row.sample_y(x) >= 0; }, guess_y(0), lo, hi);
    _narrow_to(nw, [&](int x) { return row.sample_y(x) < h; }, guess_y(h), lo, hi);
    hi = std::max(lo, hi);
    fill_pixels(dst, static_cast<std::size_t>(lo), fill);
    if (lo < hi) sample_turn_run(dst, lo, hi, src, row);
    fill_pixels(dst + hi, static_cast<std::size_t>(nw - hi), fill);
}

}  // namespace

Layer rotate_layer(const Layer& src, double degrees, Rgba fill)
{
    const double d = _reduced_degrees(degrees);
    if (d == 0.0) return src;
    if (d == 90.0) return _quarter_turn(src, 1);
    if (d == 180.0) return _quarter_turn(src, 2);
    if (d == 270.0) return _quarter_turn(src, 3);
    int nw, nh;
    rotated_size(src.width(), src.height(), d, nw, nh);
    Layer out = Layer::for_overwrite(nw, nh);
    double c, s;
    _exact_cos_sin(d, c, s);
    const double half_w = src.width() / 2.0;
    const double half_h = src.height() / 2.0;
    const double half_nw = nw / 2.0;
    // Turning back by the angle: (u, v) -> (u·c + v·s, −u·s + v·c).
    const bool diagonal = _is_diagonal(d);
    for (int y = 0; y < nh; ++y) {
        const double v = y + 0.5 - nh / 2.0;
        // A diagonal sample lies on a pixel edge exactly where u = ±v. There the
        // two equal-magnitude products cancel to zero, so they are summed before
        // the layer centre is added; the sum is irrational everywhere else and
        // far from any edge. Other angles add the centre to the v term first.
        // Adding +0.0 leaves every value as it is (−0 becomes +0, which
        // truncates and compares the same).
        const TurnRow row = diagonal ? TurnRow{half_nw, c, s, v * s, half_w, v * c, half_h}
                                     : TurnRow{half_nw, c, s, v * s + half_w, 0.0, v * c + half_h, 0.0};
        _turn_row(out.row(y), nw, src, fill, row);
    }
    return out;
}

void flip_horizontal(Layer& layer)
{
    for (int y = 0; y < layer.height(); ++y) std::reverse(layer.row(y), layer.row(y) + layer.width());
}

void flip_vertical(Layer& layer)
{
    for (int y = 0; y < layer.height() / 2; ++y)
        std::swap_ranges(layer.row(y), layer.row(y) + layer.width(), layer.row(layer.height() - 1 - y));
}

namespace {

// Source-over of one straight-alpha pixel onto an opaque RGB pixel.
inline void _blend_rgb(std::uint8_t* d, const Rgba& s)
{
    const unsigned a = s.a;
    if (a == 0) return;
    if (a == 255) {
        d[0] = s.r;
        d[1] = s.g;
        d[2] = s.b;
        return;
    }
    const unsigned ia = 255 - a;
    d[0] = static_cast<std::uint8_t>((s.r * a + d[0] * ia + 127) / 255);
    d[1] = static_cast<std::uint8_t>((s.g * a + d[1] * ia + 127) / 255);
    d[2] = static_cast<std::uint8_t>((s.b * a + d[2] * ia + 127) / 255);
}

// The alpha bytes of two adjacent pixels read as one 64-bit word.
const std::uint64_t ALPHA_PAIR = [] {
    const Rgba pair[2] = {{0, 0, 0, 255}, {0, 0, 0, 255}};
    std::uint64_t m;
    std::memcpy(&m, pair, sizeof m);
    return m;
}();

// Copies the colour bytes of four opaque pixels (read as two words) to 12 bytes.
inline void _copy_rgb4(std::uint8_t* d, const Rgba* s, std::uint64_t lo, std::uint64_t hi)
{
    if constexpr (std::endian::native == std::endian::little) {
        // Each pixel is r | g << 8 | b << 16 | a << 24 within its half-word.
        constexpr std::uint64_t RGB = 0xFFFFFF;
        const std::uint64_t p0 = lo & RGB, p1 = (lo >> 32) & RGB, p2 = hi & RGB, p3 = (hi >> 32) & RGB;
        const std::uint64_t first = p0 | p1 << 24 | p2 << 48;
        const std::uint32_t last = static_cast<std::uint32_t>(p2 >> 16 | p3 << 8);
        std::memcpy(d, &first, sizeof first);
        std::memcpy(d + 8, &last, sizeof last);
    } else {
        for (int k = 0; k < 4; ++k) {
            d[3 * k] = s[k].r;
            d[3 * k + 1] = s[k].g;
            d[3 * k + 2] = s[k].b;
        }
    }
}

// Blends n pixels of one row. Layers come in runs of fully opaque and fully
// clear pixels, so four pixels at a time are tested at once: all opaque are
// copied, all clear are skipped, others blend one by one.
void _blend_row(std::uint8_t* d, const Rgba* s, std::int64_t n)
{
    std::int64_t i = 0;
    for (; i + 4 <= n; i += 4, s += 4, d += 12) {
        std::uint64_t lo, hi;
        std::memcpy(&lo, s, sizeof lo);
        std::memcpy(&hi, s + 2, sizeof hi);
        if (((lo | hi) & ALPHA_PAIR) == 0) continue;
        if ((lo & hi & ALPHA_PAIR) == ALPHA_PAIR) {
            _copy_rgb4(d, s, lo, hi);
            continue;
        }
        for (int k = 0; k < 4; ++k) _blend_rgb(d + 3 * k, s[k]);
    }
    for (; i < n; ++i, ++s, d += 3) _blend_rgb(d, *s);
}

}  // namespace

void composite_over(RgbImage& dst, const Layer& layer, int x, int y)
{
    const std::int64_t x0 = std::max<std::int64_t>(0, x);
    const std::int64_t y0 = std::max<std::int64_t>(0, y);
    const std::int64_t x1 = std::min<std::int64_t>(dst.width, std::int64_t(x) + layer.width());
    const std::int64_t y1 = std::min<std::int64_t>(dst.height, std::int64_t(y) + layer.height());
    if (x1 <= x0) return;
    for (std::int64_t yy = y0; yy < y1; ++yy)
        _blend_row(dst.pixel(static_cast<int>(x0), static_cast<int>(yy)), layer.row(static_cast<int>(yy - y)) + (x0 - x),
                   x1 - x0);
}

}  // namespace lumeva
