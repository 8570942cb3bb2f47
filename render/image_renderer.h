// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/rendered.h"

namespace lumeva {

// The picture of an image record as a two-colour layer: by default threshold
// 190 at the picture's own resolution, then resized, flipped and turned; with
// another threshold or a dither the grey picture resized, flipped and turned,
// then shaded. Transparent pixels take the background. Nothing when the record
// holds no picture; bytes (or Base64 text) that are there but do not open as a
// picture raise UnreadablePicture with the reason.
std::optional<Rendered> render_image_object(const LayoutObject& obj);

}  // namespace lumeva
