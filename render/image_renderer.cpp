// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/image_renderer.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/layer_ops.h"
#include "render/object_problem.h"
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"

#include <algorithm>

namespace lumeva {

namespace {

// Runs a decoder: its failure is a picture that cannot be read, with the
// decoder's reason. (The decoders return no null; one would be no picture of ours.)
template <class Decode>
auto _read(Decode decode)
{
    try {
        auto picture = decode();
        if (!picture) throw UnreadablePicture(tr_text("Drawing", "unbekanntes Format (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"));
        return picture;
    } catch (const UnreadablePicture&) {
        throw;
    } catch (const LumevaError& e) {
        throw UnreadablePicture(e.what());
    }
}

// The picture's bytes; null when the record holds no picture. Base64 text that
// gave no bytes when the file was read (wrong padding, letters beyond ASCII,
// nothing of the alphabet) is a picture that cannot be read.
ImageBytes _bytes_of(const LayoutObject& obj)
{
    if (obj.image_bytes && !obj.image_bytes->empty()) return obj.image_bytes;
    if (obj.image_text_unread) throw UnreadablePicture(tr_text("Drawing", "die Base64-Daten sind ungültig"));
    return nullptr;
}

// The drawn size: the record's, else the picture's own.
void _drawn_size(const LayoutObject& obj, int picture_w, int picture_h, int& w, int& h)
{
    w = std::max(1, rounded_field(obj.width, picture_w));
    h = std::max(1, rounded_field(obj.height, picture_h));
}

// The threshold-190 mask of the picture at the drawn size: thresholding at the
// picture's resolution and the nearest resize of the mask give the same pixels
// as resizing the two-colour layer.
std::shared_ptr<const PictureMask> _threshold_mask(const LayoutObject& obj, const ImageBytes& bytes)
{
    const auto picture = _read([&] { return cached_picture_mask(bytes); });
    int w = 0, h = 0;
    _drawn_size(obj, picture->width, picture->height, w, h);
    return cached_sized_mask(bytes, w, h);
}

// Other shadings work on the grey picture as it lies on the tag: resized,
// flipped and turned.
std::shared_ptr<const PictureMask> _shaded_mask(const LayoutObject& obj, const ImageBytes& bytes, Dither mode, int threshold)
{
    const auto picture = _read([&] { return cached_picture_grey(bytes); });
    PicturePlacement placement;
    _drawn_size(obj, picture->width, picture->height, placement.width, placement.height);
    placement.flip_h = obj.flip_h.value_or(false);
    placement.flip_v = obj.flip_v.value_or(false);
    placement.rotation = obj.rotation.value_or(0.0);
    return cached_shaded_mask(bytes, *picture, placement, mode, threshold);
}

}  // namespace

std::optional<Rendered> render_image_object(const LayoutObject& obj)
{
    const ImageBytes bytes = _bytes_of(obj);
    if (!bytes) return std::nullopt;

    const Rgba background = colour_mode_fill(obj.background);
    const Rgba foreground = obj.invert.value_or(false) ? OPAQUE_WHITE : OPAQUE_BLACK;
    const Rgba outside = colour_mode_rotation_fill(obj.background);
    const Dither mode = obj.dither.value_or(Dither::Threshold);
    const int threshold = threshold_of(obj.threshold, mode);

    Layer layer;
    if (mode == Dither::Threshold && threshold == PICTURE_THRESHOLD) {
        // The long-standing threshold keeps its own path: the mask decoded once,
        // its two-colour layer then flipped and turned.
        const auto mask = _threshold_mask(obj, bytes);
        if (!mask) return std::nullopt;
        layer = two_colour_layer(mask->width, mask->height, mask->dark, foreground, background);
        if (obj.flip_h.value_or(false)) flip_horizontal(layer);
        if (obj.flip_v.value_or(false)) flip_vertical(layer);
        const double rotation = obj.rotation.value_or(0.0);
        if (rotation != 0.0) layer = rotate_layer(layer, rotation, outside);
    } else {
        // A threshold samples each pixel on its own, so shading after the turn
        // gives the same pixels as before it; the dithers need it after.
        const auto mask = _shaded_mask(obj, bytes, mode, threshold);
        if (!mask) return std::nullopt;
        static_assert(SHADED_LIGHT == 0 && SHADED_DARK == 1 && SHADED_OUTSIDE == 2);
        layer = palette_layer(mask->width, mask->height, mask->dark, {background, foreground, outside});
    }
    const DrawnBox box = drawn_box_for(obj, layer, 0, 0);
    return Rendered{std::move(layer), box};
}

}  // namespace lumeva
