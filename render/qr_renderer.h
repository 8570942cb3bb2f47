#pragma once

#include "render/rendered.h"

namespace lumeva {

// Pixels per module of the encoder raster, and its quiet zone in modules.
inline constexpr int QR_MODULE_PIXELS = 8;
inline constexpr int QR_QUIET_MODULES = 1;

// The QR symbol of a qr record stretched to its width × height; nothing without
// the encoder or for empty content. LumevaError when the content does not fit.
std::optional<Rendered> render_qr_object(const LayoutObject& obj);

}  // namespace lumeva
