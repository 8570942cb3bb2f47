// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <optional>
#include <string>

namespace lumeva {

// The picture as PNG file bytes.
std::string encode_png(const RgbImage& img);

// Reads PNG bytes (no other format) as RGB; none when they do not open.
std::optional<RgbImage> decode_rgb(const std::string& bytes);

}  // namespace lumeva
