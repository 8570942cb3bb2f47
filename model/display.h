// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// The tag picture in display pixels and the preview on screen in screen pixels.
inline constexpr int DISPLAY_W = 296;
inline constexpr int DISPLAY_H = 128;
inline constexpr int PREVIEW_W = 380;
inline constexpr int PREVIEW_H = 165;
inline constexpr double SCALE_X = static_cast<double>(PREVIEW_W) / DISPLAY_W;
inline constexpr double SCALE_Y = static_cast<double>(PREVIEW_H) / DISPLAY_H;

}  // namespace lumeva
