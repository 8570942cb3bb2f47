#include "render/barcode_renderer.h"

namespace lumeva {

// Barcode drawing arrives with the barcode encoder; until then barcodes draw nothing.
std::optional<Rendered> render_barcode_object(const LayoutObject&)
{
    return std::nullopt;
}

}  // namespace lumeva
