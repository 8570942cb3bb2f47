// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

namespace lumeva {

// A filled rectangle with an outline of nested one-pixel rings; always draws.
std::optional<Rendered> render_rect_object(const LayoutObject& obj);

}  // namespace lumeva
