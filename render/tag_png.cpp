// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/tag_png.h"

#include "model/display.h"
#include "model/errors.h"
#include "model/translate.h"
#include "render/layer_ops.h"
#include "render/tag_bitmap.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace lumeva {

namespace {

// The picture at the tag's size, as the tag bitmap scales it.
RgbImage _tag_sized(const RgbImage& img)
{
    // A picture already at the tag's size is passed on as a copy with its pixels unchanged; only
    // other sizes are resampled.
    return (img.width == DISPLAY_W && img.height == DISPLAY_H) ? img : resize_bicubic(img, DISPLAY_W, DISPLAY_H);
}

}  // namespace

std::string encode_tag_png(const RgbImage& img)
{
    const RgbImage scaled = _tag_sized(img);
    QImage mono(DISPLAY_W, DISPLAY_H, QImage::Format_Mono);
    // A mono image stores table indices: 0 is black and 1 is white, so the light test's result
    // serves directly as the index in setPixel below.
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < DISPLAY_H; ++y) {
        const std::uint8_t* p = scaled.pixel(0, y);
        for (int x = 0; x < DISPLAY_W; ++x) mono.setPixel(x, y, tag_pixel_light(p[3 * x], p[3 * x + 1], p[3 * x + 2]) ? 1 : 0);
    }
    QByteArray out;
    // The buffer writes into out, which is declared first so that it outlives the buffer.
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!mono.save(&buffer, "PNG")) throw LumevaError(tr_text("Drawing", "Das PNG-Bild konnte nicht erzeugt werden"));
    return out.toStdString();
}

std::string encode_tag_pbm(const RgbImage& img)
{
    const RgbImage scaled = _tag_sized(img);
    // Rounded up to whole bytes: a width of 296 gives 303 / 8 = 37 bytes per row.
    constexpr int ROW_BYTES = (DISPLAY_W + 7) / 8;
    std::string out = "P4\n" + std::to_string(DISPLAY_W) + " " + std::to_string(DISPLAY_H) + "\n";
    const std::size_t start = out.size();
    // The pixel bytes follow the text header and start as zeros, which is white in this format, so
    // the loop sets bits for dark pixels only.
    out.resize(start + static_cast<std::size_t>(ROW_BYTES) * DISPLAY_H, '\0');
    for (int y = 0; y < DISPLAY_H; ++y) {
        const std::uint8_t* p = scaled.pixel(0, y);
        char* row = out.data() + start + static_cast<std::size_t>(y) * ROW_BYTES;
        for (int x = 0; x < DISPLAY_W; ++x) {
            // The test is negated because a set bit means black here, the reverse of the tag
            // bitmap. For x = 10 the bit is 0x80 >> 2 = 0x20 in byte 1 of the row.
            if (!tag_pixel_light(p[3 * x], p[3 * x + 1], p[3 * x + 2])) row[x / 8] |= static_cast<char>(0x80 >> (x % 8));
        }
    }
    return out;
}

}  // namespace lumeva
