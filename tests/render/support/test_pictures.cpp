// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

#include <algorithm>

namespace lumeva::test {

// Makes picture files in memory and the means to check what becomes of them. Qt encodes a pixel
// function into bytes, and a second route decodes bytes with Qt into a mask of dark pixels to
// compare against. The damaged files are derived from one such PNG and from the fixed GIF, built
// once on first use and then shared. The remaining helpers wrap bytes in an image record and print
// a layer as text.
ImageBytes picture_bytes(int w, int h, const std::function<QRgb(int, int)>& pixel, const char* format)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Quality 100 keeps JPEG loss lowest; PNG is lossless at every setting.
    img.save(&buffer, format, 100);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
}

std::optional<PictureMask> reference_mask(const std::vector<std::uint8_t>& bytes)
{
    QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&raw);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // An orientation tag in the file is ignored, so width, height and pixel order are those
    // stored.
    reader.setAutoTransform(false);
    QImage img = reader.read();
    if (img.isNull()) return std::nullopt;
    img.convertTo(QImage::Format_ARGB32);
    PictureMask m;
    m.width = img.width();
    m.height = img.height();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            // Appended row by row, so pixel (x, y) ends up at index y * width + x. Both conditions
            // must hold: a black pixel with alpha 127 does not count as dark.
            m.dark.push_back(luma_601(qRed(p), qGreen(p), qBlue(p)) < PICTURE_THRESHOLD && qAlpha(p) >= 128);
        }
    return m;
}

const std::vector<std::uint8_t>& tiny_gif()
{
    static const std::vector<std::uint8_t> gif = {
        0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x08, 0x00, 0x08, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff,
        0xff, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00, 0x02, 0x25, 0x04, 0x08, 0x30, 0x61, 0x42,
        0x80, 0x00, 0x13, 0x26, 0x04, 0x08, 0x30, 0x61, 0x42, 0x80, 0x00, 0x13, 0x26, 0x04, 0x08, 0x30, 0x61, 0x42,
        0x80, 0x00, 0x13, 0x26, 0x04, 0x08, 0x30, 0x61, 0x42, 0x80, 0x00, 0x13, 0x26, 0x05, 0x00, 0x3b};
    return gif;
}

namespace {

ImageBytes _shared(std::vector<std::uint8_t> bytes)
{
    return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

// The offset of a PNG chunk's type, or 0.
std::size_t _png_chunk(const std::vector<std::uint8_t>& png, const char* type)
{
    // Chunks start after the 8-byte signature. Each has a 4-byte big-endian length, a 4-byte type,
    // the data and a 4-byte CRC, hence the step of 12 + length: a first chunk with 13 data bytes
    // leads from 8 to 33. Types start at 12 or later, so 0 is free to mean not found.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::size_t length = (std::size_t(png[at]) << 24) | (std::size_t(png[at + 1]) << 16) |
                                   (std::size_t(png[at + 2]) << 8) | png[at + 3];
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(at + 4))) return at + 4;
        at += 12 + length;
    }
    return 0;
}

}  // namespace

const std::vector<DamagedPicture>& damaged_pictures()
{
    static const std::vector<DamagedPicture> pictures = [] {
        const ImageBytes png = picture_bytes(40, 40, [](int x, int y) { return (x + y) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
        std::vector<std::uint8_t> cut(png->begin(), png->begin() + static_cast<std::ptrdiff_t>(png->size() / 2));
        std::vector<std::uint8_t> bad_crc = *png;
        const std::size_t idat = _png_chunk(bad_crc, "IDAT");
        // The chunk's length sits in the four bytes just before its type. This relies on the chunk
        // having been found, as an offset of 0 would wrap around.
        const std::size_t length = (std::size_t(bad_crc[idat - 4]) << 24) | (std::size_t(bad_crc[idat - 3]) << 16) |
                                   (std::size_t(bad_crc[idat - 2]) << 8) | bad_crc[idat - 1];
        // Skipping the 4-byte type and the data leads to the CRC. XOR with 0xFF is certain to
        // change the byte, while the image data itself stays intact, so only the checksum
        // comparison can fail.
        bad_crc[idat + 4 + length] ^= 0xFF;  // the first byte of the chunk's CRC
        const std::vector<std::uint8_t>& gif = tiny_gif();
        std::vector<std::uint8_t> cut_gif(gif.begin(), gif.begin() + 31);
        return std::vector<DamagedPicture>{
            {"PNG cut in half", _shared(std::move(cut)), "die PNG-Daten sind beschädigt"},
            {"PNG with a wrong CRC", _shared(std::move(bad_crc)), "die PNG-Daten sind beschädigt"},
            {"GIF cut where its data begins", _shared(std::move(cut_gif)), "die GIF-Daten sind beschädigt"}};
    }();
    return pictures;
}

// The id is fixed, so two records made here share it; a test that needs distinct ids must set them
// itself.
LayoutObject image_object(ImageBytes bytes)
{
    LayoutObject o;
    o.id = "img00001";
    o.type = ObjectKind::image;
    o.image_bytes = std::move(bytes);
    return o;
}

// Each row, the last included, ends in a newline: a 2 × 1 layer of opaque black and clear gives
// "#." and a line break. Half-transparent black shows as '?', since black and white must match in
// alpha too.
std::string layer_art(const Layer& layer)
{
    std::string s;
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            if (p == OPAQUE_BLACK) s += '#';
            else if (p == OPAQUE_WHITE) s += 'o';
            else if (p.a == 0) s += '.';
            else s += '?';
        }
        s += '\n';
    }
    return s;
}

}  // namespace lumeva::test
