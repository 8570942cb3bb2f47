// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace lumeva {

// The raster formats a picture inside a layout may have. Nothing else is read:
// no vector format (which could name other files) and no format the toolkit
// would pick by guessing.
enum class PictureFormat { Png, Jpeg, Gif, Bmp, WebP, Ico };

// The format the leading bytes (magic numbers) name. Raises LumevaError with a
// short German reason ("SVG wird nicht unterstützt (…)", "unbekanntes Format (…)")
// for anything else, including no bytes at all.
PictureFormat sniff_picture_format(const std::uint8_t* data, std::size_t size);

// Whether the bytes are markup that opens an <svg> element (an SVG file).
bool looks_like_svg(const std::uint8_t* data, std::size_t size);

// The toolkit's name of the format's reader ("png", "jpeg", …).
const char* picture_format_key(PictureFormat format);

// The name users know the format by ("PNG", "JPEG", …).
const char* picture_format_name(PictureFormat format);

// Raises LumevaError ("Das Bild ist zu groß …") unless w × h is at least 1 × 1 and
// at most limit pixels; several_scans names the tighter limit of a JPEG stored in
// several scans in the message.
void check_picture_pixels(std::int64_t w, std::int64_t h, std::int64_t limit, bool several_scans = false);
// Raises that LumevaError whatever the size.
[[noreturn]] void refuse_picture_pixels(std::int64_t w, std::int64_t h, std::int64_t limit, bool several_scans);

}  // namespace lumeva
