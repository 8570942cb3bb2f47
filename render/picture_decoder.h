#pragma once

#include "model/layout_object.h"
#include "model/picture_shading.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace lumeva {

// A decoded picture reduced to what the image rasterizer needs: 1 where the
// pixel's ITU-R 601-2 luminance (colour values only, alpha ignored) lies below
// the threshold 190, else 0, at the picture's own resolution.
struct PictureMask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> dark;
};

inline constexpr int PICTURE_THRESHOLD = 190;

// A decoded picture's ITU-R 601-2 grey values at its own resolution, and which
// pixels are transparent (alpha below 128): transparent is empty when none is.
struct PictureGrey {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> grey;
    std::vector<std::uint8_t> transparent;
};

// Largest picture whose mask is kept: one byte per pixel, so 200 MB at most. A
// sequential JPEG is decoded row by row straight into the mask and may be this
// large; other formats and JPEGs stored in several scans are decoded whole and
// stay within the layer limit MAX_LAYER_PIXELS.
inline constexpr std::int64_t MAX_PICTURE_PIXELS = 200'000'000;

// Decodes picture file bytes (PNG, JPEG, BMP, GIF, ICO, WebP, ...): first frame,
// orientation tags not applied. Null when the bytes cannot be opened; raises
// LumevaError for a picture beyond its size limit.
std::shared_ptr<const PictureMask> decode_picture_mask(const std::uint8_t* data, std::size_t size);

// The same for a record's shared bytes. The mask is remembered for as long as
// any record holds those bytes, or bytes equal to them, so a layout decodes each
// picture once. The result is identical to decoding anew. Every function here
// may be used from several threads at once: the remembered pictures have a lock
// for their list and one per picture, so a picture is decoded once while other
// pictures go ahead.
std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes);

// The grey picture of the same bytes; null when they cannot be opened. Decoded
// whole, so within MAX_LAYER_PIXELS (LumevaError beyond).
std::shared_ptr<const PictureGrey> decode_picture_grey(const std::uint8_t* data, std::size_t size);
std::shared_ptr<const PictureGrey> cached_picture_grey(const ImageBytes& bytes);

// The dark mask of the grey picture resized (nearest) to w × h and dithered.
std::shared_ptr<const PictureMask> shade_picture(const PictureGrey& picture, int w, int h, Dither mode, int threshold);
// The same, remembered with the bytes for the last few sizes and modes asked for,
// so it is worked out again only when the picture, its size or its shading change.
std::shared_ptr<const PictureMask> cached_shaded_mask(const ImageBytes& bytes, const PictureGrey& picture, int w, int h,
                                                      Dither mode, int threshold);

struct PictureSize {
    int width = 0;
    int height = 0;
};
// The pixel size the file declares, or none when it cannot be opened.
std::optional<PictureSize> picture_pixel_size(const std::uint8_t* data, std::size_t size);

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
