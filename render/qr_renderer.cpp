#include "render/qr_renderer.h"

namespace lumeva {

// QR drawing arrives with the QR encoder; until then QR objects draw nothing.
std::optional<Rendered> render_qr_object(const LayoutObject&)
{
    return std::nullopt;
}

}  // namespace lumeva
