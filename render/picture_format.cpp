// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/picture_format.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/picture_decoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <string_view>

namespace lumeva {

namespace {

// Tells a picture's format from its leading magic numbers and words the refusals for pictures that
// are not read. Sniffing tries the readable formats first, then known unreadable ones so that the
// error can name them, and ends in a general error, so it returns only for a readable format. The
// pixel check is separate and works on dimensions the caller has already obtained. Nothing here
// keeps state between calls.
bool _starts_with(const std::uint8_t* data, std::size_t size, std::string_view magic, std::size_t at = 0)
{
    // The length is tested first, so memcmp stays within the bytes: with 10 bytes, a four-byte
    // magic at offset 8 needs 12 and the answer is false.
    return size >= at + magic.size() && std::memcmp(data + at, magic.data(), magic.size()) == 0;
}

}  // namespace

// Markup with an <svg> element (after an XML declaration, comments or a document
// type), as far as the first few kilobytes show.
bool looks_like_svg(const std::uint8_t* data, std::size_t size)
{
    if (!data) return false;
    std::size_t i = _starts_with(data, size, "\xEF\xBB\xBF") ? 3 : 0;
    while (i < size && std::isspace(data[i])) ++i;
    if (i >= size || data[i] != '<') return false;
    // At most 4096 bytes from the first angle bracket are copied and searched, which bounds the
    // work on large input; an svg element that opens later is not found.
    const std::size_t end = std::min(size, i + 4096);
    std::string head(reinterpret_cast<const char*>(data) + i, end - i);
    // Lower-casing lets upper-case tags match too. The unsigned char parameter keeps bytes from
    // 0x80 up within the range tolower accepts.
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char c) { return std::tolower(c); });
    return head.find("<svg") != std::string::npos;
}

namespace {

// Formats people may try that are not read, by their magic numbers, so the
// message names what the data is.
const char* _refused_format_name(const std::uint8_t* data, std::size_t size)
{
    if (looks_like_svg(data, size)) return "SVG";
    // The length is given because these magics contain a NUL, at which a view made from the plain
    // literal would end.
    if (_starts_with(data, size, std::string_view("II*\0", 4)) || _starts_with(data, size, std::string_view("MM\0*", 4)))
        return "TIFF";
    if (_starts_with(data, size, "%PDF")) return "PDF";
    if (_starts_with(data, size, "8BPS")) return "PSD";
    if (_starts_with(data, size, "gimp xcf")) return "XCF";
    if (_starts_with(data, size, "icns")) return "ICNS";
    // Differs from the icon magic only in the third byte, 2 instead of 1.
    if (_starts_with(data, size, std::string_view("\0\0\2\0", 4))) return "CUR";
    if (_starts_with(data, size, std::string_view("\0\0\0\x0CjP  ", 8))) return "JPEG 2000";
    // The first four bytes hold a length that varies, so the match starts at offset 4.
    if (_starts_with(data, size, "ftyp", 4)) return "HEIF/AVIF";
    if (_starts_with(data, size, "/* XPM */")) return "XPM";
    if (size >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '7' && std::isspace(data[2])) return "PNM";
    return nullptr;
}

}  // namespace

PictureFormat sniff_picture_format(const std::uint8_t* data, std::size_t size)
{
    // Null counts as empty, so it ends in the missing-data error and is not read.
    if (!data) size = 0;
    if (size == 0) throw LumevaError(tr_text("Drawing", "die Bilddaten fehlen"));
    if (_starts_with(data, size, "\x89PNG\r\n\x1A\n")) return PictureFormat::Png;
    if (_starts_with(data, size, "\xFF\xD8\xFF")) return PictureFormat::Jpeg;
    if (_starts_with(data, size, "GIF87a") || _starts_with(data, size, "GIF89a")) return PictureFormat::Gif;
    if (_starts_with(data, size, "BM")) return PictureFormat::Bmp;
    // RIFF is a container for other kinds of data too, so the form type after the four-byte length
    // must match as well.
    if (_starts_with(data, size, "RIFF") && _starts_with(data, size, "WEBP", 8)) return PictureFormat::WebP;
    // An icon directory: reserved 0, type 1, at least one entry.
    if (_starts_with(data, size, std::string_view("\0\0\1\0", 4)) && size >= 6 && (data[4] | data[5]) != 0)
        return PictureFormat::Ico;
    // An icon directory with zero entries also gets this far; no name matches it, so it ends as an
    // unknown format.
    if (const char* name = _refused_format_name(data, size))
        throw LumevaError(fill_text(tr_text("Drawing", "%1 wird nicht unterstützt (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"),
                                    {name}));
    throw LumevaError(tr_text("Drawing", "unbekanntes Format (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"));
}

const char* picture_format_key(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "png";
    case PictureFormat::Jpeg: return "jpeg";
    case PictureFormat::Gif: return "gif";
    case PictureFormat::Bmp: return "bmp";
    case PictureFormat::WebP: return "webp";
    case PictureFormat::Ico: return "ico";
    }
    return "";
}

const char* picture_format_name(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Png: return "PNG";
    case PictureFormat::Jpeg: return "JPEG";
    case PictureFormat::Gif: return "GIF";
    case PictureFormat::Bmp: return "BMP";
    case PictureFormat::WebP: return "WebP";
    case PictureFormat::Ico: return "ICO";
    }
    return "";
}

void check_picture_pixels(std::int64_t w, std::int64_t h, std::int64_t limit, bool several_scans)
{
    // Each side is held to the limit before multiplying, so the product cannot overflow: at a
    // limit of 200,000,000 it is at most 4 × 10^16, well within 64 bits.
    if (w >= 1 && h >= 1 && w <= limit && h <= limit && w * h <= limit) return;
    refuse_picture_pixels(w, h, limit, several_scans);
}

void refuse_picture_pixels(std::int64_t w, std::int64_t h, std::int64_t limit, bool several_scans)
{
    const std::string width = std::to_string(w);
    const std::string height = std::to_string(h);
    // Whole megapixels, rounded down: 200,000,000 gives 200.
    const std::string megapixels = std::to_string(limit / 1'000'000);
    if (several_scans)
        throw LumevaError(fill_text(tr_text("Drawing", "Das Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel bei "
                                                       "einem JPEG in mehreren Durchgängen)"),
                                    {width, height, megapixels}));
    throw LumevaError(fill_text(tr_text("Drawing", "Das Bild ist zu groß (%1 × %2 Pixel, höchstens %3 Megapixel)"),
                                {width, height, megapixels}));
}

}  // namespace lumeva
