#include "render/image_renderer.h"

#include "model/base64.h"
#include "render/layer_ops.h"
#include "render/picture_decoder.h"

#include <algorithm>

namespace lumeva {

namespace {

std::shared_ptr<const PictureMask> _picture_of(const LayoutObject& obj)
{
    if (obj.image_bytes) return cached_picture_mask(obj.image_bytes);
    if (!obj.image_base64 || obj.image_base64->empty()) return nullptr;
    const auto bytes = base64_decode(*obj.image_base64);
    if (!bytes || bytes->empty()) return nullptr;
    return decode_picture_mask(bytes->data(), bytes->size());
}

}  // namespace

std::optional<Rendered> render_image_object(const LayoutObject& obj)
{
    const auto picture = _picture_of(obj);
    if (!picture) return std::nullopt;

    const Rgba background = colour_mode_fill(obj.background);
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const int w = std::max(1, rounded_field(obj.width, picture->width));
    const int h = std::max(1, rounded_field(obj.height, picture->height));

    // Thresholding happened at the picture's resolution; the nearest resize of the
    // mask gives the same pixels as resizing the two-colour layer.
    Layer layer = (w == picture->width && h == picture->height)
        ? two_colour_layer(w, h, picture->dark, foreground, background)
        : two_colour_layer(w, h, resize_nearest(picture->dark, picture->width, picture->height, w, h),
                           foreground, background);

    if (obj.flip_h.value_or(false)) flip_horizontal(layer);
    if (obj.flip_v.value_or(false)) flip_vertical(layer);
    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) layer = rotate_layer(layer, rotation, colour_mode_rotation_fill(obj.background));
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
