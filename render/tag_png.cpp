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

std::string encode_tag_png(const RgbImage& img)
{
    const RgbImage scaled = (img.width == DISPLAY_W && img.height == DISPLAY_H)
        ? img
        : resize_bicubic(img, DISPLAY_W, DISPLAY_H);
    QImage mono(DISPLAY_W, DISPLAY_H, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < DISPLAY_H; ++y) {
        const std::uint8_t* p = scaled.pixel(0, y);
        for (int x = 0; x < DISPLAY_W; ++x) mono.setPixel(x, y, tag_pixel_light(p[3 * x], p[3 * x + 1], p[3 * x + 2]) ? 1 : 0);
    }
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!mono.save(&buffer, "PNG")) throw LumevaError(tr_text("Drawing", "Das PNG-Bild konnte nicht erzeugt werden"));
    return out.toStdString();
}

}  // namespace lumeva
