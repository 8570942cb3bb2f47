#include "render/picture_decoder.h"

#include "model/errors.h"
#include "render/jpeg_mask.h"
#include "render/layer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <limits>
#include <mutex>

namespace lumeva {

namespace {

void _ensure_allocation_limit()
{
    // Qt refuses to allocate decoded images beyond this many megabytes.
    static std::once_flag once;
    std::call_once(once, [] { QImageReader::setAllocationLimit(static_cast<int>(MAX_LAYER_PIXELS * 4 / (1024 * 1024)) + 16); });
}

// A reader over borrowed bytes; orientation tags are not applied.
struct _PictureReader {
    QByteArray raw;
    QBuffer buffer;
    QImageReader reader;

    _PictureReader(const std::uint8_t* data, std::size_t size)
        : raw(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
    {
        _ensure_allocation_limit();
        buffer.setBuffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        reader.setDevice(&buffer);
        reader.setAutoTransform(false);
    }
};

bool _usable_bytes(const std::uint8_t* data, std::size_t size)
{
    return data && size > 0 && size <= static_cast<std::size_t>(std::numeric_limits<int>::max());
}

}  // namespace

std::optional<PictureSize> picture_pixel_size(const std::uint8_t* data, std::size_t size)
{
    if (!_usable_bytes(data, size)) return std::nullopt;
    _PictureReader r(data, size);
    QImageReader& reader = r.reader;
    if (!reader.canRead()) return std::nullopt;
    const QSize s = reader.size();
    if (s.isValid() && s.width() > 0 && s.height() > 0) return PictureSize{s.width(), s.height()};
    const QImage img = reader.read();
    if (img.isNull()) return std::nullopt;
    return PictureSize{img.width(), img.height()};
}

namespace {

// The whole picture as ARGB32 or RGB32 (straight alpha keeps the colour stored
// under transparent pixels); null when it does not open.
QImage _decode_whole(QImageReader& reader)
{
    if (const QSize s = reader.size(); s.isValid()) check_raster_size(s.width(), s.height());
    QImage img = reader.read();
    if (img.isNull()) return {};
    check_raster_size(img.width(), img.height());
    if (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_RGB32)
        img.convertTo(QImage::Format_ARGB32);
    return img;
}

}  // namespace

std::shared_ptr<const PictureMask> decode_picture_mask(const std::uint8_t* data, std::size_t size)
{
    if (!_usable_bytes(data, size)) return nullptr;
    _PictureReader r(data, size);
    QImageReader& reader = r.reader;
    if (!reader.canRead()) return nullptr;
    if (reader.format() == "jpeg") {
        if (JpegMask jpeg = decode_jpeg_mask(data, size); jpeg.handled) return std::move(jpeg.mask);
    }
    const QImage img = _decode_whole(reader);
    if (img.isNull()) return nullptr;

    auto mask = std::make_shared<PictureMask>();
    mask->width = img.width();
    mask->height = img.height();
    mask->dark.resize(static_cast<std::size_t>(mask->width) * mask->height);
    for (int y = 0; y < mask->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* out = mask->dark.data() + static_cast<std::size_t>(y) * mask->width;
        for (int x = 0; x < mask->width; ++x)
            out[x] = qAlpha(line[x]) >= MIN_OPAQUE_ALPHA && is_dark_601(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return mask;
}

std::shared_ptr<const PictureGrey> decode_picture_grey(const std::uint8_t* data, std::size_t size)
{
    if (!_usable_bytes(data, size)) return nullptr;
    _PictureReader r(data, size);
    if (!r.reader.canRead()) return nullptr;
    const QImage img = _decode_whole(r.reader);
    if (img.isNull()) return nullptr;

    auto picture = std::make_shared<PictureGrey>();
    picture->width = img.width();
    picture->height = img.height();
    const std::size_t n = static_cast<std::size_t>(picture->width) * picture->height;
    picture->grey.resize(n);
    const bool alpha = img.hasAlphaChannel();
    if (alpha) picture->transparent.resize(n);
    for (int y = 0; y < picture->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const std::size_t row = static_cast<std::size_t>(y) * picture->width;
        for (int x = 0; x < picture->width; ++x) {
            picture->grey[row + x] = static_cast<std::uint8_t>(luma_601(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            if (alpha) picture->transparent[row + x] = qAlpha(line[x]) < MIN_OPAQUE_ALPHA;
        }
    }
    return picture;
}

}  // namespace lumeva
