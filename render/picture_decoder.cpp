// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/picture_decoder.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/dither.h"
#include "render/jpeg_mask.h"
#include "render/layer.h"
#include "render/picture_budget.h"
#include "render/picture_format.h"
#include "render/png_mask.h"
#include "render/png_structure.h"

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
    // Four bytes a pixel, in whole megabytes; the division rounds down and the extra 16 leave room
    // above it. The limit holds for the whole process, so setting it once is enough.
    std::call_once(once, [] { QImageReader::setAllocationLimit(static_cast<int>(MAX_LAYER_PIXELS * 4 / (1024 * 1024)) + 16); });
}

// A reader over borrowed bytes, bound to the one format their leading bytes
// name: the toolkit neither guesses a format nor tries another reader.
// Orientation tags are not applied.
struct _PictureReader {
    PictureFormat format;
    // The order of these members matters: buffer points at raw and reader at buffer, and members
    // are destroyed in reverse, so each goes before what it reads from.
    QByteArray raw;
    QBuffer buffer;
    QImageReader reader;

    // fromRawData copies nothing, so the caller's bytes must stay alive and unchanged as long as
    // this reader.
    _PictureReader(const std::uint8_t* data, std::size_t size)
        : format(sniff_picture_format(data, size)),
          raw(QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)))
    {
        _ensure_allocation_limit();
        buffer.setBuffer(&raw);
        buffer.open(QIODevice::ReadOnly);
        reader.setAutoDetectImageFormat(false);
        reader.setDecideFormatFromContent(false);
        reader.setFormat(picture_format_key(format));
        reader.setDevice(&buffer);
        // Width, height and pixels thus stay in the stored orientation, the one reader.size()
        // reports.
        reader.setAutoTransform(false);
    }

    [[noreturn]] void fail() const
    {
        throw LumevaError(fill_text(tr_text("Drawing", "die %1-Daten sind beschädigt"), {picture_format_name(format)}));
    }
};

void _check_usable(const std::uint8_t* data, std::size_t size)
{
    // The comparison is made before the size is handed on to the reader. Null data passes here and
    // is left to the later steps.
    if (data && size > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw LumevaError(tr_text("Drawing", "die Bilddaten sind größer als 2 GB"));
}

// The whole picture as ARGB32 or RGB32 (straight alpha keeps the colour stored
// under transparent pixels).
QImage _decode_whole(_PictureReader& r)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(r.raw.constData());
    const auto size = static_cast<std::size_t>(r.raw.size());
    // The checks run from cheap to costly: the PNG header, then the declared size against the
    // pixel limit, then the whole PNG structure, and only then the decode. Moving read() up would
    // spend time and memory on a picture that is to be refused.
    if (r.format == PictureFormat::Png) check_png_structure(bytes, size, PngCheck::Header);
    QImageReader& reader = r.reader;
    // A format that declares no size skips this check; the one after decoding catches it, and also
    // a frame that turns out larger than declared.
    if (const QSize s = reader.size(); s.isValid()) check_picture_pixels(s.width(), s.height(), MAX_LAYER_PIXELS);
    if (r.format == PictureFormat::Png) check_png_structure(bytes, size, PngCheck::Whole);
    QImage img = reader.read();
    if (img.isNull()) r.fail();
    check_picture_pixels(img.width(), img.height(), MAX_LAYER_PIXELS);
    // The callers read scan lines as QRgb, so other layouts, such as palette or premultiplied
    // ones, must be converted first or the loops would misread them.
    if (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_RGB32)
        img.convertTo(QImage::Format_ARGB32);
    return img;
}

}  // namespace

PictureSize picture_pixel_size(const std::uint8_t* data, std::size_t size)
{
    _check_usable(data, size);
    _PictureReader r(data, size);
    QImageReader& reader = r.reader;
    if (r.format == PictureFormat::Png) check_png_structure(data, size, PngCheck::Header);
    // canRead has to succeed before the size is trusted, so bytes the chosen reader does not
    // recognise end as damaged data.
    if (!reader.canRead()) r.fail();
    const QSize s = reader.size();
    if (s.isValid() && s.width() > 0 && s.height() > 0) return PictureSize{s.width(), s.height()};
    // Without a usable declared size the picture is decoded just to measure it, which makes this
    // call far dearer than a header read.
    const QImage img = reader.read();
    if (img.isNull()) r.fail();
    return PictureSize{img.width(), img.height()};
}

namespace {

std::shared_ptr<const PictureMask> _decode_mask(const std::uint8_t* data, std::size_t size)
{
    _check_usable(data, size);
    _PictureReader r(data, size);
    if (!r.reader.canRead()) r.fail();
    if (r.format == PictureFormat::Jpeg) {
        // Three outcomes: not handled falls through to the general decode below, handled without a
        // mask means damaged data, and handled with a mask is the result.
        if (JpegMask jpeg = decode_jpeg_mask(data, size); jpeg.handled) {
            if (!jpeg.mask) r.fail();
            // The mask is a member of a local, not a local itself, so it would be copied without
            // the explicit move.
            return std::move(jpeg.mask);
        }
    }
    if (r.format == PictureFormat::Png) {
        // PNG data never goes past this block, so in _decode_whole the PNG checks serve the grey
        // decode only.
        auto mask = decode_png_mask(data, size);
        if (!mask) r.fail();
        return mask;
    }
    const QImage img = _decode_whole(r);

    auto mask = std::make_shared<PictureMask>();
    mask->width = img.width();
    mask->height = img.height();
    mask->dark.resize(static_cast<std::size_t>(mask->width) * mask->height);
    for (int y = 0; y < mask->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // The offset is widened before multiplying, as y times width may exceed int. The mask has
        // no row padding, unlike the image, whose lines are fetched one by one.
        std::uint8_t* out = mask->dark.data() + static_cast<std::size_t>(y) * mask->width;
        for (int x = 0; x < mask->width; ++x)
            out[x] = qAlpha(line[x]) >= MIN_OPAQUE_ALPHA && is_dark_601(qRed(line[x]), qGreen(line[x]), qBlue(line[x]));
    }
    return mask;
}

std::shared_ptr<const PictureGrey> _decode_grey(const std::uint8_t* data, std::size_t size)
{
    _check_usable(data, size);
    _PictureReader r(data, size);
    if (!r.reader.canRead()) r.fail();
    const QImage img = _decode_whole(r);

    auto picture = std::make_shared<PictureGrey>();
    picture->width = img.width();
    picture->height = img.height();
    const std::size_t n = static_cast<std::size_t>(picture->width) * picture->height;
    picture->grey.resize(n);
    // This asks about the pixel format, not the pixels. Without an alpha channel transparent stays
    // empty, so a reader of the result must test for that before indexing it.
    const bool alpha = img.hasAlphaChannel();
    if (alpha) picture->transparent.resize(n);
    for (int y = 0; y < picture->height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        const std::size_t row = static_cast<std::size_t>(y) * picture->width;
        for (int x = 0; x < picture->width; ++x) {
            // Grey keeps the colour even of a transparent pixel, and the flag beside it tells them
            // apart. An alpha of exactly MIN_OPAQUE_ALPHA counts as opaque, as in the mask.
            picture->grey[row + x] = static_cast<std::uint8_t>(luma_601(qRed(line[x]), qGreen(line[x]), qBlue(line[x])));
            if (alpha) picture->transparent[row + x] = qAlpha(line[x]) < MIN_OPAQUE_ALPHA;
        }
    }
    return picture;
}

std::int64_t _declared_pixels(const std::uint8_t* data, std::size_t size)
{
    const PictureSize s = picture_pixel_size(data, size);
    return std::int64_t(s.width) * s.height;
}

// A decode counted against the composition's picture budget: the declared size
// before decoding, the real size after.
template <typename Decode>
auto _counted(const std::uint8_t* data, std::size_t size, PictureUse use, Decode decode)
{
    // The address of the bytes stands for the picture, so decoding one buffer twice under a budget
    // counts once, while its mask and its grey form count separately.
    const PictureKey key{data, use};
    // The declared size is read only when a budget exists and has not counted this key. A picture
    // that breaks the limit is refused here, before its pixels are decoded.
    charge_picture_pixels(key, [&] { return _declared_pixels(data, size); });
    auto picture = decode(data, size);
    // Only an excess adds to the total: declared as 10 × 10 but decoded as 20 × 10, the picture is
    // charged another 100 pixels.
    charge_decoded_pixels(key, picture->width, picture->height);
    return picture;
}

}  // namespace

std::shared_ptr<const PictureMask> decode_picture_mask(const std::uint8_t* data, std::size_t size)
{
    return _counted(data, size, PictureUse::Mask, _decode_mask);
}

std::shared_ptr<const PictureGrey> decode_picture_grey(const std::uint8_t* data, std::size_t size)
{
    return _counted(data, size, PictureUse::Grey, _decode_grey);
}

std::shared_ptr<const PictureMask> decode_picture_mask_uncounted(const std::uint8_t* data, std::size_t size)
{
    // For callers that charge the budget under a key of their own, as the picture cache does with
    // its slot; going through _counted as well would count the picture twice.
    return _decode_mask(data, size);
}

std::shared_ptr<const PictureGrey> decode_picture_grey_uncounted(const std::uint8_t* data, std::size_t size)
{
    return _decode_grey(data, size);
}

}  // namespace lumeva
