#pragma once

#include "render/rendered.h"

namespace lumeva {

// The bars and the human-readable line of a barcode record; nothing for empty
// content or content its type rejects.
std::optional<Rendered> render_barcode_object(const LayoutObject& obj);

}  // namespace lumeva
