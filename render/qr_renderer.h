// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

namespace lumeva {

// Pixels per module of the encoder raster, and its quiet zone in modules.
inline constexpr int QR_MODULE_PIXELS = 8;
inline constexpr int QR_QUIET_MODULES = 1;

// The pixels per module along an axis of out pixels: the largest whole number
// for which the symbol and its quiet zone fit, 0 when not even 1 fits.
int qr_whole_module_px(int modules, int out);

// The size of a qr record's layer before its rotation, for a symbol of
// modules × modules: the stored width and height (at least 8), else the raster's.
void qr_layer_size(const LayoutObject& obj, int modules, int& width, int& height);

// The QR symbol of a qr record drawn into its width × height: on each axis with
// whole-pixel modules, the symbol centred on the background (below 1 pixel per
// module the 8-pixel raster resized nearest); nothing without
// the encoder or for empty content. LumevaError when the content does not fit.
std::optional<Rendered> render_qr_object(const LayoutObject& obj);

}  // namespace lumeva
