#pragma once

#include "render/rendered.h"

namespace lumeva {

// The QR symbol of a qr record stretched to its width × height; nothing for
// empty content.
std::optional<Rendered> render_qr_object(const LayoutObject& obj);

}  // namespace lumeva
