// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/png.h"

#include "model/errors.h"
#include "model/translate.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <cstring>

namespace lumeva {

// Converts between RGB images and PNG file bytes through Qt, using memory buffers in both
// directions. A failed encode throws, while a failed decode gives an empty optional that the
// caller must test.
std::string encode_png(const RgbImage& img)
{
    // Wraps the pixels without copying them. The explicit stride is needed because QImage
    // otherwise expects rows padded to four bytes.
    const QImage view(img.px.data(), img.width, img.height, img.width * 3, QImage::Format_RGB888);
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    if (!view.save(&buffer, "PNG")) throw LumevaError(tr_text("Drawing", "Das PNG-Bild konnte nicht erzeugt werden"));
    return out.toStdString();
}

std::optional<RgbImage> decode_rgb(const std::string& bytes)
{
    // Read as PNG and nothing else, whatever the bytes hold.
    QByteArray raw = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage img = reader.read();
    if (img.isNull()) return std::nullopt;
    img.convertTo(QImage::Format_RGB888);
    RgbImage out(img.width(), img.height());
    // Copied row by row since QImage pads its rows: at width 5, 15 bytes are pixels and the row
    // takes 16.
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(out.pixel(0, y), img.constScanLine(y), static_cast<std::size_t>(img.width()) * 3);
    return out;
}

}  // namespace lumeva
