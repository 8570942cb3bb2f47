#include "test_pictures.h"

#include <QBuffer>
#include <QByteArray>

namespace lumeva::test {

ImageBytes picture_bytes(int w, int h, const std::function<QRgb(int, int)>& pixel, const char* format)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, pixel(x, y));
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format, 100);
    return std::make_shared<const std::vector<std::uint8_t>>(data.begin(), data.end());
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

LayoutObject image_object(ImageBytes bytes)
{
    LayoutObject o;
    o.id = "img00001";
    o.type = ObjectKind::image;
    o.image_bytes = std::move(bytes);
    return o;
}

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
