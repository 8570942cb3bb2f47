// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/selection_geometry.h"

#include <optional>
#include <string>

namespace lumeva {

// How far (in preview pixels, both axes, inclusive) a press may lie from a handle.
inline constexpr double HANDLE_REACH = 8.0;

// The first handle within reach of the preview point, in the order of
// ALL_HANDLES, or none.
std::optional<Handle> handle_at(const SelectionGeometry& g, double px, double py);

}  // namespace lumeva
