#include "render/picture_decoder.h"

#include "model/errors.h"
#include "render/layer.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <array>
#include <mutex>

namespace lumeva {

namespace {

// Dark-or-light per 601-2 luminance, for each of the 256^3 colours would be too
// large; the luminance is cheap enough to compute per pixel.
inline std::uint8_t _is_dark(QRgb p)
{
    return luma_601(qRed(p), qGreen(p), qBlue(p)) < PICTURE_THRESHOLD ? 1 : 0;
}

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

std::shared_ptr<const PictureMask> decode_picture_mask(const std::uint8_t* data, std::size_t size)
{
    if (!_usable_bytes(data, size)) return nullptr;
    _PictureReader r(data, size);
    QImageReader& reader = r.reader;
    if (!reader.canRead()) return nullptr;
    if (const QSize s = reader.size(); s.isValid()) check_raster_size(s.width(), s.height());

    QImage img = reader.read();
    if (img.isNull()) return nullptr;
    check_raster_size(img.width(), img.height());
    // Straight alpha keeps the colour stored under transparent pixels.
    if (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_RGB32)
        img.convertTo(QImage::Format_ARGB32);
    if (img.isNull()) return nullptr;

    auto mask = std::make_shared<PictureMask>();
    mask->width = img.width();
    mask->height = img.height();
    mask->dark.resize(static_cast<std::size_t>(mask->width) * mask->height);
    for (int y = 0; y < mask->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        std::uint8_t* out = mask->dark.data() + static_cast<std::size_t>(y) * mask->width;
        for (int x = 0; x < mask->width; ++x) out[x] = _is_dark(line[x]);
    }
    return mask;
}

std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes)
{
    if (!bytes || bytes->empty()) return nullptr;

    struct Entry {
        std::weak_ptr<const std::vector<std::uint8_t>> key;
        const std::vector<std::uint8_t>* address;
        std::shared_ptr<const PictureMask> mask;  // null: the bytes do not open
    };
    constexpr std::size_t CAPACITY = 8;
    static std::mutex mutex;
    static std::vector<Entry> entries;  // most recently used last

    {
        std::lock_guard lock(mutex);
        std::erase_if(entries, [](const Entry& e) { return e.key.expired(); });
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // The weak pointer is alive, so the address belongs to these very bytes.
            if (entries[i].address == bytes.get() && !entries[i].key.owner_before(bytes) &&
                !bytes.owner_before(entries[i].key)) {
                Entry hit = entries[i];
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
                entries.push_back(hit);
                return hit.mask;
            }
        }
    }
    auto mask = decode_picture_mask(bytes->data(), bytes->size());
    std::lock_guard lock(mutex);
    entries.push_back({bytes, bytes.get(), mask});
    if (entries.size() > CAPACITY) entries.erase(entries.begin());
    return mask;
}

}  // namespace lumeva
