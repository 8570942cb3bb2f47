// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/layer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumeva {

// A decoded picture reduced to what the image rasterizer needs: 1 where the
// pixel's ITU-R 601-2 luminance lies below the threshold 190 and the pixel is
// not transparent (alpha 128 or more), else 0, at the picture's own resolution.
// The bytes are not zeroed when sized: whoever makes a mask writes every one.
struct PictureMask {
    int width = 0;
    int height = 0;
    UnwrittenBytes dark;
};

inline constexpr int PICTURE_THRESHOLD = 190;
// A pixel with less alpha than this is transparent: it is never ink and takes
// the object's background in every shading.
inline constexpr int MIN_OPAQUE_ALPHA = 128;

// A decoded picture's ITU-R 601-2 grey values at its own resolution, and which
// pixels are transparent (alpha below 128): transparent is empty when none is.
struct PictureGrey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> transparent;
};

// Largest picture whose mask is kept: one byte per pixel, so 200 MB at most. A
// PNG and a JPEG are decoded row by row straight into the mask and may be this
// large (a JPEG in several scans when its coefficients pack into half a byte a
// pixel); other formats are decoded whole and stay within the layer limit
// MAX_LAYER_PIXELS.
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 200'000'000;

// Every decoder here reads only PNG, JPEG, GIF, BMP, WebP and ICO, the format
// chosen by the leading bytes (sniff_picture_format) and read by that format's
// reader alone. None returns null: bytes that are no such picture or do not
// decode raise LumevaError with a short German reason that reads well after
// "Bild 2 kann nicht gelesen werden: " ("SVG wird nicht unterstützt (…)",
// "unbekanntes Format (…)", "die PNG-Daten sind beschädigt", "Das Bild ist zu
// groß (…)"). While a PictureBudget lives on the thread, the decoded pixels
// count against it (LumevaError beyond it, before anything is decoded).

// The threshold mask of picture file bytes: first frame, orientation tags not
// applied.
std::shared_ptr<const PictureMask> decode_picture_mask(const std::uint8_t* data, std::size_t size);

// The same for a record's shared bytes. The mask is remembered for as long as
// any record holds those bytes, or bytes equal to them, so a layout decodes each
// picture once; so is a failure to decode. The result is identical to decoding
// anew. Every function here may be used from several threads at once: the
// remembered pictures have a lock for their list and one per picture, so a
// picture is decoded once while other pictures go ahead.
std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes);
// That mask resized (nearest) to width × height, remembered with the bytes for
// the last few sizes asked for: a drag draws every picture at its unchanged size
// on each motion.
std::shared_ptr<const PictureMask> cached_sized_mask(const ImageBytes& bytes, int width, int height);

// The cache keeps at most this many bytes of decoded masks and grey pictures
// (1 GiB unless set): beyond it, the pictures asked for longest ago are let go
// and decoded anew when asked for again, with the same result.
void set_picture_cache_memory_limit(std::int64_t bytes);

// The grey picture of the same bytes. Decoded whole, so within MAX_LAYER_PIXELS.
std::shared_ptr<const PictureGrey> decode_picture_grey(const std::uint8_t* data, std::size_t size);
std::shared_ptr<const PictureGrey> cached_picture_grey(const ImageBytes& bytes);

// The two decoders without counting against the budget, for the cache, which
// counts each picture itself.
std::shared_ptr<const PictureMask> decode_picture_mask_uncounted(const std::uint8_t* data, std::size_t size);
std::shared_ptr<const PictureGrey> decode_picture_grey_uncounted(const std::uint8_t* data, std::size_t size);

struct PictureSize {
    int width = 0;
    int height = 0;
};
// The pixel size the file declares (read from its header where it has one).
// Raises LumevaError as the decoders do when the bytes are no picture we read.
PictureSize picture_pixel_size(const std::uint8_t* data, std::size_t size);

// ITU-R 601-2 luminance (299 R + 587 G + 114 B) / 1000, rounded ties to even.
inline int luma_601(int r, int g, int b)
{
    const int s = 299 * r + 587 * g + 114 * b;
    int q = s / 1000;
    const int rem = s % 1000;
    if (rem > 500 || (rem == 500 && (q & 1))) ++q;
    return q;
}

// luma_601(r, g, b) < PICTURE_THRESHOLD without the division: 189.5 rounds to
// 190 (ties to even), so the weighted sum must stay below 189500.
inline bool is_dark_601(int r, int g, int b)
{
    return 299 * r + 587 * g + 114 * b < 189'500;
}

}  // namespace lumeva
