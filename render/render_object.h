// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

namespace lumeva {

// Picks the rasterizer by type: "rect", "image", "qr", "barcode", anything else
// as text. Nothing when the object has nothing to show; LumevaError on a real
// failure (content that does not fit, a layer beyond the size limit, ...).
std::optional<Rendered> render_object(const LayoutObject& obj);

}  // namespace lumeva
