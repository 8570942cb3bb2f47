// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/layer.h"
#include "render/picture_decoder.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeva::test {

// A picture file in the given format ("PNG", "JPEG", "BMP", "GIF") from a pixel function.
ImageBytes picture_bytes(int w, int h, const std::function<QRgb(int, int)>& pixel, const char* format = "PNG");

// The mask by the rule on the whole picture as the toolkit decodes it (guessing
// the format, as nothing of ours does): a dark colour on a pixel that is not
// transparent. None when the toolkit does not read the bytes.
std::optional<PictureMask> reference_mask(const std::vector<std::uint8_t>& bytes);

// A GIF (Qt writes none): 8 × 8, left half black, two-colour palette.
const std::vector<std::uint8_t>& tiny_gif();

// Picture files that do not decode, as a careless export or a cut-off download
// leaves them: a PNG cut in half, a PNG whose image data fails its checksum (both
// of a 40 × 40 picture), a GIF cut where its image data begins.
struct DamagedPicture {
    const char* what;
    ImageBytes bytes;
    const char* reason;  // what reading it says
};
const std::vector<DamagedPicture>& damaged_pictures();

// An image record showing the picture.
LayoutObject image_object(ImageBytes bytes);

// The layer's alpha mask as rows of '#' (opaque black), 'o' (opaque white), '.' (clear)
// and '?' for anything else, for readable expectations.
std::string layer_art(const Layer& layer);

}  // namespace lumeva::test
