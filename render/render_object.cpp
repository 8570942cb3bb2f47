#include "render/render_object.h"

#include "render/barcode_renderer.h"
#include "render/image_renderer.h"
#include "render/qr_renderer.h"
#include "render/rect_renderer.h"
#include "render/text_renderer.h"

namespace lumeva {

std::optional<Rendered> render_object(const LayoutObject& obj)
{
    if (obj.type == ObjectType::RECT) return render_rect_object(obj);
    if (obj.type == ObjectType::IMAGE) return render_image_object(obj);
    if (obj.type == ObjectType::QR) return render_qr_object(obj);
    if (obj.type == ObjectType::BARCODE) return render_barcode_object(obj);
    return render_text_object(obj);
}

}  // namespace lumeva
