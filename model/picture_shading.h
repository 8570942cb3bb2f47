// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/number.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// How a picture's grey values become the tag's two colours.
enum class Dither { Threshold, FloydSteinberg, Atkinson, Ordered };

inline constexpr std::array<Dither, 4> ALL_DITHERS = {Dither::Threshold, Dither::FloydSteinberg, Dither::Atkinson,
                                                      Dither::Ordered};
// The threshold when none is stored: the plain threshold mode keeps the
// picture's long-standing 190; error diffusion and ordered shading centre on
// mid-grey, so a flat grey keeps its darkness.
inline constexpr int THRESHOLD_MODE_DEFAULT = 190;
inline constexpr int DITHER_MODE_DEFAULT = 128;
inline constexpr int MIN_THRESHOLD = 1;
inline constexpr int MAX_THRESHOLD = 254;

// The name stored in a layout file ("threshold", "floyd-steinberg", ...).
std::string_view dither_name(Dither d);
// A stored name, trimmed and case-folded; an unknown one is Threshold.
Dither parse_dither(std::string_view name);
// The threshold a mode takes when the record stores none.
int default_threshold(Dither d);
// The stored threshold, rounded and held within 1..254; absent: the mode's default.
int threshold_of(const std::optional<Number>& value, Dither d);

}  // namespace lumeva
