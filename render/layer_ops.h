// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lumeva {

// A two-colour layer of a w × h mask: mask value non-zero gives the foreground,
// zero the background.
Layer two_colour_layer(int w, int h, std::span<const std::uint8_t> mask, Rgba foreground, Rgba background);

// A layer of a w × h mask of indices into colours (each value below 3).
Layer palette_layer(int w, int h, std::span<const std::uint8_t> mask, const std::array<Rgba, 3>& colours);

// The two-colour layer of a grey raster: values below the threshold are foreground.
Layer two_colour_layer(const GreyImage& grey, int threshold, Rgba foreground, Rgba background);

// Nearest resize: destination (x, y) takes source (⌊(x + ½)·w/W⌋, ⌊(y + ½)·h/H⌋).
Layer resize_nearest(const Layer& src, int w, int h);
// The same sampling on an 8-bit mask.
std::vector<std::uint8_t> resize_nearest(std::span<const std::uint8_t> mask, int w, int h, int new_w, int new_h);
// The same into storage that is not zeroed first.
UnwrittenBytes resize_nearest_unzeroed(std::span<const std::uint8_t> mask, int w, int h, int new_w, int new_h);

// Clockwise turn by degrees about the layer centre on a canvas enlarged to the
// turned bounding box; pixels outside the turned layer take fill. Quarter turns
// are exact; odd multiples of 45 degrees take the floor of the exact sample
// position. Angle 0 returns the layer unchanged.
Layer rotate_layer(const Layer& src, double degrees, Rgba fill);
// The canvas size rotate_layer gives for a w × h layer.
void rotated_size(int w, int h, double degrees, int& out_w, int& out_h);

void flip_horizontal(Layer& layer);
void flip_vertical(Layer& layer);

// Source-over compositing of layer onto the opaque RGB picture with the layer's
// top-left pixel at (x, y); pixels outside the picture are dropped.
void composite_over(RgbImage& dst, const Layer& layer, int x, int y);

// Bicubic resampling (Keys kernel, a = -0.5, widened when shrinking). May run in
// several threads at once: the weights of recent scalings and the scratch rows
// it keeps are each thread's own.
RgbImage resize_bicubic(const RgbImage& src, int w, int h);

}  // namespace lumeva
