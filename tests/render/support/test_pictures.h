#pragma once

#include "model/layout_object.h"
#include "render/layer.h"

#include <QImage>

#include <functional>
#include <string>

namespace lumeva::test {

// A picture file in the given format ("PNG", "JPEG", "BMP", "GIF") from a pixel function.
ImageBytes picture_bytes(int w, int h, const std::function<QRgb(int, int)>& pixel, const char* format = "PNG");

// A GIF (Qt writes none): 8 × 8, left half black, two-colour palette.
const std::vector<std::uint8_t>& tiny_gif();

// An image record showing the picture.
LayoutObject image_object(ImageBytes bytes);

// The layer's alpha mask as rows of '#' (opaque black), 'o' (opaque white), '.' (clear)
// and '?' for anything else, for readable expectations.
std::string layer_art(const Layer& layer);

}  // namespace lumeva::test
