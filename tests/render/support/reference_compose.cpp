// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference_compose.h"

#include "render/layer_ops.h"

#include <algorithm>
#include <cmath>

namespace lumeva::test {

namespace {

// Composes layers one pixel at a time: fills a two-colour layer from a mask, turns a layer by an
// angle and blends a layer onto an RGB picture. A turn first reduces the angle; quarter turns then
// copy pixels exactly, while other angles map each output pixel centre back into the source and
// take the pixel it falls in. Diagonal angles get their own constants and order of sums.
bool is_diagonal(double d)
{
    return d == 45.0 || d == 135.0 || d == 225.0 || d == 315.0;
}

// Quarter turns and diagonals bypass std::cos and std::sin, which work on rounded radians: the
// cosine of 90° would come out near 6e-17 instead of 0. On diagonals c and s have exactly the same
// size.
void exact_cos_sin(double degrees, double& c, double& s)
{
    double d = std::fmod(degrees, 360.0);
    if (d < 0) d += 360.0;
    if (d == 0.0) { c = 1; s = 0; return; }
    if (d == 90.0) { c = 0; s = 1; return; }
    if (d == 180.0) { c = -1; s = 0; return; }
    if (d == 270.0) { c = 0; s = -1; return; }
    if (is_diagonal(d)) {
        c = d < 90.0 || d > 270.0 ? M_SQRT1_2 : -M_SQRT1_2;
        s = d < 180.0 ? M_SQRT1_2 : -M_SQRT1_2;
        return;
    }
    const double r = d * M_PI / 180.0;
    c = std::cos(r);
    s = std::sin(r);
}

// fmod keeps the sign of its first argument, so -90 stays -90 and adding 360 makes it 270.
double reduced_degrees(double degrees)
{
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

// Turns clockwise. With one quarter a 3 × 2 source becomes 2 × 3, and its bottom-left pixel (0, 1)
// lands at (0, 0).
Layer quarter_turn(const Layer& src, int quarters)
{
    const int w = src.width();
    const int h = src.height();
    Layer out = quarters == 2 ? Layer(w, h) : Layer(h, w);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            switch (quarters) {
            case 1: out.at(x, y) = src.at(y, h - 1 - x); break;
            case 2: out.at(x, y) = src.at(w - 1 - x, h - 1 - y); break;
            default: out.at(x, y) = src.at(w - 1 - y, x); break;
            }
        }
    }
    return out;
}

}  // namespace

Layer reference_two_colour_layer(int w, int h, const std::vector<std::uint8_t>& mask, Rgba foreground,
                                 Rgba background)
{
    Layer out(w, h, background);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (mask[static_cast<std::size_t>(y) * w + x]) out.at(x, y) = foreground;
    return out;
}

Layer reference_rotate_layer(const Layer& src, double degrees, Rgba fill)
{
    const double d = reduced_degrees(degrees);
    if (d == 0.0) return src;
    if (d == 90.0) return quarter_turn(src, 1);
    if (d == 180.0) return quarter_turn(src, 2);
    if (d == 270.0) return quarter_turn(src, 3);
    int nw, nh;
    rotated_size(src.width(), src.height(), d, nw, nh);
    Layer out(nw, nh, fill);
    double c, s;
    exact_cos_sin(d, c, s);
    const double w = src.width();
    const double h = src.height();
    const double half_nw = nw / 2.0;
    const double half_nh = nh / 2.0;
    const bool diagonal = is_diagonal(d);
    for (int y = 0; y < nh; ++y) {
        const double v = y + 0.5 - half_nh;
        for (int x = 0; x < nw; ++x) {
            const double u = x + 0.5 - half_nw;
            double px, py;
            // The order of the sums affects the last bit and so, on a pixel edge, which source
            // pixel is taken. At 45°, u = 1.5 and v = -1.5 cancel to exactly 0 before w / 2 is
            // added.
            if (diagonal) {
                px = (u * c + v * s) + w / 2.0;
                py = (v * c - u * s) + h / 2.0;
            } else {
                px = u * c + (v * s + w / 2.0);
                py = -u * s + (v * c + h / 2.0);
            }
            // The range is tested before the cast because int() would pull -0.3 up to 0 and smear
            // the edge. Pixels that miss the source keep the fill.
            if (px >= 0 && px < w && py >= 0 && py < h) out.at(x, y) = src.at(int(px), int(py));
        }
    }
    return out;
}

void reference_composite_over(RgbImage& dst, const Layer& layer, int x, int y)
{
    for (int ly = 0; ly < layer.height(); ++ly) {
        for (int lx = 0; lx < layer.width(); ++lx) {
            // 64 bits, so that a large offset cannot overflow before the clipping test.
            const std::int64_t dx = std::int64_t(x) + lx;
            const std::int64_t dy = std::int64_t(y) + ly;
            if (dx < 0 || dy < 0 || dx >= dst.width || dy >= dst.height) continue;
            const Rgba s = layer.at(lx, ly);
            std::uint8_t* d = dst.pixel(int(dx), int(dy));
            if (s.a == 0) continue;
            if (s.a == 255) {
                d[0] = s.r;
                d[1] = s.g;
                d[2] = s.b;
                continue;
            }
            const unsigned a = s.a;
            const unsigned ia = 255 - a;
            // Adding 127 rounds to nearest: 200 at alpha 100 over 50 gives (27750 + 127) / 255 =
            // 109.
            d[0] = static_cast<std::uint8_t>((s.r * a + d[0] * ia + 127) / 255);
            d[1] = static_cast<std::uint8_t>((s.g * a + d[1] * ia + 127) / 255);
            d[2] = static_cast<std::uint8_t>((s.b * a + d[2] * ia + 127) / 255);
        }
    }
}

}  // namespace lumeva::test
