// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/render_object.h"

#include "render/barcode_renderer.h"
#include "render/image_renderer.h"
#include "render/qr_renderer.h"
#include "render/rect_renderer.h"
#include "render/text_renderer.h"

namespace lumeva {

// Dispatches on the record's type to one rasterizer and hands its result back unchanged, an empty
// one included; a LumevaError passes through to the caller.
std::optional<Rendered> render_object(const LayoutObject& obj)
{
    switch (obj.type) {
    case ObjectKind::text: return render_text_object(obj);
    case ObjectKind::rect: return render_rect_object(obj);
    case ObjectKind::image: return render_image_object(obj);
    case ObjectKind::qr: return render_qr_object(obj);
    case ObjectKind::barcode: return render_barcode_object(obj);
    }
    // Reached only by a value outside the five cases, which draws nothing.
    return std::nullopt;
}

}  // namespace lumeva
