// SPDX-License-Identifier: GPL-3.0-or-later
// The picture mask against the plain rule it implements: decode the whole
// picture as 32-bit colour, then 601-2 luminance below 190. Every fast path
// (JPEG rows, integer test, the cache) must give the same mask.
#include "render/picture_decoder.h"

#include "model/errors.h"
#include "render/jpeg_mask.h"
#include "render/layer_ops.h"
#include "render/picture_budget.h"
#include "render/picture_format.h"
#include "render/scene.h"
#include "test_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>

#include <gtest/gtest.h>

#include <cstdio>
#include <jpeglib.h>

using namespace lumeva;
using lumeva::test::picture_bytes;
using lumeva::test::reference_mask;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each call makes a buffer of its own, even for equal content, which is how the cache tests get
// two records with the same bytes.
ImageBytes shared(Bytes b) { return std::make_shared<const Bytes>(std::move(b)); }

// Colours over the whole cube, including the greys at the threshold, with
// varying alpha so transparent pixels keep distinct colours.
QRgb busy_pixel(int x, int y)
{
    // The first row runs through the opaque greys 185 to 194, on both sides of the threshold of
    // 190, where a rounding difference would show.
    if (y == 0) return qRgba(185 + x % 10, 185 + x % 10, 185 + x % 10, 255);
    return qRgba((x * 37 + y) % 256, (y * 91) % 256, (x * y * 13) % 256, (x * 29 + y * 7) % 256);
}

// The tests fill this by position, as in {3, 2, 2, true, false, 85, 0, true}, so a new field
// belongs at the end; put in between, it would shift the meaning of the later values.
struct JpegOptions {
    int components = 3;  // 1 grey, 3 colour, 4 CMYK
    // The other components keep the library's factor of 1, so 2 and 2 give 4:2:0, 2 and 1 give
    // 4:2:2, and 1 and 1 give 4:4:4.
    int h_samp = 2, v_samp = 2;  // of the first component
    bool progressive = false;
    bool rgb_stored = false;  // three components kept as RGB, not YCbCr
    int quality = 85;
    int restart_rows = 0;  // restart markers every this many MCU rows
    bool scan_per_component = false;  // sequential, one scan for each component
};

// A JPEG written with the library itself, for layouts Qt does not write.
Bytes jpeg_bytes(int w, int h, const JpegOptions& o)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    // The library's standard error handler ends the whole process on a fatal error, so options it
    // rejects stop the test program instead of failing one test.
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // The library allocates the output itself and enlarges it as needed; the pointer and size are
    // final only after jpeg_finish_compress.
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = o.components;
    // The input colour space and component count must be set before jpeg_set_defaults, which
    // derives its settings from them.
    c.in_color_space = o.components == 1 ? JCS_GRAYSCALE : o.components == 4 ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&c);
    // Choosing the stored colour space resets the sampling factors, so it has to come before they
    // are set below.
    if (o.rgb_stored) jpeg_set_colorspace(&c, JCS_RGB);
    c.comp_info[0].h_samp_factor = o.h_samp;
    c.comp_info[0].v_samp_factor = o.v_samp;
    jpeg_set_quality(&c, o.quality, TRUE);
    c.restart_in_rows = o.restart_rows;
    // The progressive scan script is built from the component count and the stored colour space,
    // so both must be settled by now.
    if (o.progressive) jpeg_simple_progression(&c);
    // The compressor keeps only a pointer to this array, so it is declared outside the block that
    // fills it and lives until compression has finished.
    jpeg_scan_info scans[4];
    if (o.scan_per_component) {
        // Each scan carries one component, k, with all its coefficients from 0 to 63 at full
        // precision, which makes the file sequential although it has several scans.
        for (int k = 0; k < o.components; ++k) scans[k] = {1, {k}, 0, 63, 0, 0};
        c.scan_info = scans;
        c.num_scans = o.components;
    }
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(w) * o.components);
    // jpeg_write_scanlines advances next_scanline, which is both the loop's counter and the y of
    // the row to fill.
    while (c.next_scanline < c.image_height) {
        const int y = static_cast<int>(c.next_scanline);
        for (int x = 0; x < w; ++x) {
            const QRgb p = busy_pixel(x, y);
            const int v[4] = {qRed(p), qGreen(p), qBlue(p), qAlpha(p)};
            // The first components of the pixel are stored in order: a grey JPEG takes red alone,
            // and a CMYK one takes alpha as its fourth ink.
            for (int k = 0; k < o.components; ++k) row[static_cast<std::size_t>(x) * o.components + k] = static_cast<JSAMPLE>(v[k]);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Destroying the compressor does not release the output buffer. It came from malloc, so it is
    // copied here and then given back with free.
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

Bytes qt_bytes(const QImage& img, const char* format, void (*setup)(QImageWriter&) = nullptr)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // The setup hook must run before the write, as the writer reads its options then.
    if (setup) setup(writer);
    // EXPECT is used because ASSERT needs a function returning void; after a failure the caller
    // still gets whatever was written.
    EXPECT_TRUE(writer.write(img)) << format;
    return Bytes(data.begin(), data.end());
}

QImage busy_image(int w, int h, QImage::Format format)
{
    QImage img(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, busy_pixel(x, y));
    // Pixels are set as 32-bit colour and converted only at the end, so every format starts from
    // the same picture and setPixel can take plain colours.
    return img.convertToFormat(format);
}

// A palette picture whose second half of entries is see-through.
QImage palette_image(int w, int h)
{
    QImage img(w, h, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Entries from 128 on have alpha 0 but keep distinct colours, so a decoder that drops the
    // colour of clear pixels gives a different mask.
    for (int i = 0; i < 256; ++i) table.push_back(qRgba(i, 255 - i, (i * 7) % 256, i < 128 ? 255 : 0));
    img.setColorTable(table);
    // For an indexed image setPixel takes a palette index, not a colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.setPixel(x, y, static_cast<uint>((x * 11 + y * 3) % 256));
    return img;
}

std::uint32_t crc32(const std::uint8_t* p, std::size_t n)
{
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // The subtraction gives all ones when the lowest bit is set and zero otherwise, so the
        // polynomial is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// A grey-and-alpha PNG (Qt writes none): the grey varies, alpha runs from 0 up.
Bytes grey_alpha_png(int w, int h)
{
    QByteArray raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG row begins with its filter type; 0 means the bytes are stored unfiltered.
        raw.append('\0');
        for (int x = 0; x < w; ++x) {
            raw.append(static_cast<char>((x * 37 + y * 11) % 256));
            raw.append(static_cast<char>((x * 29 + y * 7) % 256));
        }
    }
    const QByteArray packed = qCompress(raw).mid(4);  // without Qt's length prefix
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A chunk is its length, type, data and checksum, with numbers in big-endian order. The length
    // counts the data alone, while the checksum covers type and data, hence the joined body.
    const auto chunk = [&png](const char* type, const Bytes& data) {
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(data.size() >> s));
        Bytes body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        png.insert(png.end(), body.begin(), body.end());
        const std::uint32_t crc = crc32(body.data(), body.size());
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
    };
    // After the two sizes come bit depth 8 and colour type 4, grey with alpha, then the standard
    // compression and filter methods and no interlacing. The sizes fill only their lower two
    // bytes, so they must stay below 65536.
    chunk("IHDR", {0, 0, static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w), 0, 0,
                   static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h), 8, 4, 0, 0, 0});
    chunk("IDAT", Bytes(packed.begin(), packed.end()));
    chunk("IEND", {});
    return png;
}

// Sets the size a baseline or progressive JPEG's frame header declares.
Bytes with_declared_size(Bytes jpeg, int w, int h)
{
    // The search starts behind the two-byte start marker and stops early enough that i + 8 is
    // still inside the data.
    for (std::size_t i = 2; i + 8 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            // Marker, segment length and sample precision take the first five bytes; then come
            // height and width, in that order, high byte first. A width of 8000 is stored as 0x1F,
            // 0x40. The compressed data stays that of the small picture.
            jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(h);
            jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(w);
            return jpeg;
        }
    // Reached only if no such marker was found: the test is marked as failed and the bytes go back
    // unchanged.
    ADD_FAILURE() << "no frame header";
    return jpeg;
}

}  // namespace

TEST(PictureDecoder, MaskEqualsTheWholePictureRuleForEveryFormat)
{
    const auto rotated = [](QImageWriter& w) { w.setTransformation(QImageIOHandler::TransformationRotate90); };
    const auto progressive = [](QImageWriter& w) { w.setProgressiveScanWrite(true); };
    const Bytes colour_jpeg = qt_bytes(busy_image(61, 37, QImage::Format_RGB32), "JPEG");
    const struct {
        const char* name;
        Bytes bytes;
        // Whether the plain rule itself can open the bytes; cases that leave it out are expected
        // to open.
        bool opens = true;
    } cases[] = {
        {"RGBA PNG", qt_bytes(busy_image(61, 37, QImage::Format_ARGB32), "PNG")},
        {"palette PNG with transparency", qt_bytes(palette_image(61, 37), "PNG")},
        {"grey and alpha PNG", grey_alpha_png(61, 37)},
        {"grey PNG", qt_bytes(busy_image(61, 37, QImage::Format_Grayscale8), "PNG")},
        {"16-bit grey PNG", qt_bytes(busy_image(61, 37, QImage::Format_Grayscale16), "PNG")},
        {"64-bit RGBA PNG", qt_bytes(busy_image(61, 37, QImage::Format_RGBA64), "PNG")},
        {"GIF", lumeva::test::tiny_gif()},
        {"BMP", qt_bytes(busy_image(61, 37, QImage::Format_RGB32), "BMP")},
        {"WebP", qt_bytes(busy_image(61, 37, QImage::Format_ARGB32), "WEBP")},
        {"colour JPEG", colour_jpeg},
        {"JPEG with orientation tag", qt_bytes(busy_image(61, 37, QImage::Format_RGB32), "JPEG", rotated)},
        {"progressive JPEG", qt_bytes(busy_image(61, 37, QImage::Format_RGB32), "JPEG", progressive)},
        {"grey JPEG", qt_bytes(busy_image(61, 37, QImage::Format_Grayscale8), "JPEG")},
        {"JPEG 4:4:4", jpeg_bytes(61, 37, {3, 1, 1})},
        {"JPEG 4:2:2", jpeg_bytes(61, 37, {3, 2, 1})},
        {"JPEG 4:4:0", jpeg_bytes(61, 37, {3, 1, 2})},
        {"progressive grey JPEG", jpeg_bytes(61, 37, {1, 1, 1, true})},
        {"JPEG stored as RGB", jpeg_bytes(61, 37, {3, 1, 1, false, true})},
        {"CMYK JPEG", jpeg_bytes(61, 37, {4, 1, 1})},
        {"JPEG cut short", Bytes(colour_jpeg.begin(), colour_jpeg.begin() + colour_jpeg.size() * 2 / 3)},
        {"JPEG header only", Bytes(colour_jpeg.begin(), colour_jpeg.begin() + 200), false},
    };
    for (const auto& c : cases) {
        const auto expected = reference_mask(c.bytes);
        // The reference is checked first, so a case meant to open cannot pass because both
        // decoders fail on it.
        ASSERT_EQ(bool(expected), c.opens) << c.name;
        if (!c.opens) {
            EXPECT_THROW(decode_picture_mask(c.bytes.data(), c.bytes.size()), LumevaError) << c.name;
            continue;
        }
        const auto mask = decode_picture_mask(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(mask) << c.name;
        EXPECT_EQ(mask->width, expected->width) << c.name;
        EXPECT_EQ(mask->height, expected->height) << c.name;
        EXPECT_TRUE(mask->dark == expected->dark) << c.name;
    }
}

TEST(PictureDecoder, IntegerDarkTestMatchesTheRoundedLuminanceForEveryColour)
{
    // All 16,777,216 colours are tried, and the differences are counted, so a wrong formula gives
    // one failure with its extent and not millions of messages.
    long differences = 0;
    for (int r = 0; r < 256; ++r)
        for (int g = 0; g < 256; ++g)
            for (int b = 0; b < 256; ++b) differences += is_dark_601(r, g, b) != (luma_601(r, g, b) < PICTURE_THRESHOLD);
    EXPECT_EQ(differences, 0);
}

TEST(PictureDecoder, PhonePhotoSizesDecodeAndHugeOnesAreRefused)
{
    // Frame headers claiming other sizes over a small picture's data: the
    // decoder fills what the data lacks, so no large file is needed.
    const Bytes baseline = jpeg_bytes(16, 16, {3, 2, 2});
    // Same pixels and sampling as the baseline file, but in several scans, so the coefficients of
    // the whole picture must be held before any row can be finished.
    const Bytes progressive = jpeg_bytes(16, 16, {3, 2, 2, true});

    // A progressive JPEG beyond the layer limit keeps its coefficients packed.
    const struct {
        const char* name;
        Bytes bytes;
    } accepted[] = {
        {"baseline phone photo", with_declared_size(baseline, 8000, 6000)},
        {"progressive beyond the layer limit", with_declared_size(progressive, 8000, 6000)},
    };
    for (const auto& c : accepted) {
        const auto mask = decode_picture_mask(c.bytes.data(), c.bytes.size());
        ASSERT_TRUE(mask) << c.name;
        EXPECT_EQ(mask->width, 8000) << c.name;
        EXPECT_EQ(mask->height, 6000) << c.name;
        // The mask holds one byte a pixel: 8000 × 6000 = 48,000,000.
        EXPECT_EQ(mask->dark.size(), 48'000'000u) << c.name;
    }

    const struct {
        const char* name;
        Bytes bytes;
    } refused[] = {
        {"baseline beyond 200 MP", with_declared_size(baseline, 20000, 15000)},
        {"progressive beyond 200 MP", with_declared_size(progressive, 20000, 15000)},
    };
    for (const auto& c : refused) {
        // The exception is caught by hand because its text matters: a refusal for another reason,
        // such as damaged data, must not count as one for size. Both files declare 300 megapixels.
        try {
            decode_picture_mask(c.bytes.data(), c.bytes.size());
            ADD_FAILURE() << c.name << " was not refused";
        } catch (const LumevaError& e) {
            EXPECT_NE(std::string(e.what()).find("zu groß"), std::string::npos) << c.name << ": " << e.what();
        }
    }
}

// JPEGs in several scans with more block rows than the library ever asks for at
// once, so rows are packed and unpacked again scan after scan.
TEST(PictureDecoder, PackedCoefficientsGiveTheLibrarysMaskForEveryJpegInSeveralScans)
{
    const Bytes colour = jpeg_bytes(97, 331, {3, 2, 2, true});
    Bytes damaged = colour;
    // Six bytes, seven apart, are changed from a third of the way in. The XOR is not zero, so each
    // of them really differs from before.
    for (std::size_t i = damaged.size() / 3; i < damaged.size() / 3 + 40; i += 7) damaged[i] ^= 0x5A;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"grey", jpeg_bytes(97, 331, {1, 1, 1, true})},
        {"4:2:0", colour},
        {"4:4:4", jpeg_bytes(331, 97, {3, 1, 1, true})},
        {"4:2:2", jpeg_bytes(97, 331, {3, 2, 1, true})},
        {"stored as RGB", jpeg_bytes(97, 331, {3, 1, 1, true, true})},
        {"quality 100 (large values)", jpeg_bytes(97, 331, {3, 2, 2, true, false, 100})},
        {"quality 10 (mostly zeros)", jpeg_bytes(97, 331, {3, 2, 2, true, false, 10})},
        {"restart markers", jpeg_bytes(97, 331, {3, 2, 2, true, false, 85, 2})},
        {"sequential, one scan per component", jpeg_bytes(97, 331, {3, 2, 2, false, false, 85, 0, true})},
        {"written by the toolkit", qt_bytes(busy_image(97, 331, QImage::Format_RGB32), "JPEG",
                                            [](QImageWriter& w) { w.setProgressiveScanWrite(true); })},
        {"cut short in the first scans", Bytes(colour.begin(), colour.begin() + colour.size() / 4)},
        {"cut short in the last scan", Bytes(colour.begin(), colour.begin() + colour.size() * 9 / 10)},
        {"damaged entropy data", damaged},
        {"header only", Bytes(colour.begin(), colour.begin() + 300)},
        {"CMYK (left to the general decoder)", jpeg_bytes(97, 331, {4, 1, 1, true})},
    };
    for (const auto& c : cases) {
        const JpegMask library = decode_jpeg_mask(c.bytes.data(), c.bytes.size());
        // The budget is 64 MiB, so these small pictures are compared by their pixels and not
        // refused for memory.
        const JpegMask packed = decode_jpeg_mask_packed(c.bytes.data(), c.bytes.size(), std::size_t(64) << 20);
        // First both must agree on whether the file is theirs to decode, then on whether there is
        // a mask; only then can sizes and pixels be compared.
        ASSERT_EQ(packed.handled, library.handled) << c.name;
        ASSERT_EQ(bool(packed.mask), bool(library.mask)) << c.name;
        // Without a mask from the library the agreement checked above is the whole result.
        if (!library.mask) continue;
        EXPECT_EQ(packed.mask->width, library.mask->width) << c.name;
        EXPECT_EQ(packed.mask->height, library.mask->height) << c.name;
        EXPECT_TRUE(packed.mask->dark == library.mask->dark) << c.name;
    }
}

TEST(PictureDecoder, CoefficientsThatDoNotPackIntoTheBudgetAreRefusedAsBefore)
{
    // Quality 100 keeps many non-zero coefficients, so they pack badly and 40,000 bytes do not
    // hold them, while 8 MiB do.
    const Bytes busy = jpeg_bytes(97, 331, {3, 2, 2, true, false, 100});
    const struct {
        std::size_t budget;
        bool decodes;
    } cases[] = {{0, false}, {40'000, false}, {std::size_t(8) << 20, true}};
    for (const auto& c : cases) {
        try {
            const JpegMask packed = decode_jpeg_mask_packed(busy.data(), busy.size(), c.budget);
            // Returning at all is a failure for the two small budgets, and returning without a
            // mask is one for the large budget.
            EXPECT_TRUE(c.decodes && packed.mask) << c.budget;
        } catch (const LumevaError& e) {
            EXPECT_FALSE(c.decodes) << c.budget << ": " << e.what();
            // The whole text is compared. It names 40 megapixels although 97 × 331 is far below
            // that: here the budget refuses the picture, with the message used for size.
            EXPECT_STREQ(e.what(), "Das Bild ist zu groß (97 × 331 Pixel, höchstens 40 Megapixel bei einem JPEG in "
                                   "mehreren Durchgängen)");
        }
    }
}

TEST(PictureCache, EveryLivePictureIsDecodedOnceAndEqualBytesShareTheMask)
{
    // More pictures than the cache ever held, visited in turn as a composition does.
    std::vector<ImageBytes> pictures;
    // Widths from 5 to 16 make all twelve contents different, so no two of them may share a mask.
    for (int i = 0; i < 12; ++i)
        pictures.push_back(picture_bytes(5 + i, 3, [i](int x, int y) { return qRgb(x * 40, y * 90, i * 20); }));
    std::vector<std::shared_ptr<const PictureMask>> first;
    for (const auto& p : pictures) first.push_back(cached_picture_mask(p));
    // Shared pointers are compared by address, so equality means the very same mask object came
    // back, not just equal pixels.
    for (std::size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(cached_picture_mask(pictures[i]), first[i]) << i;

    // A second buffer with the same content (the layout file read twice).
    const ImageBytes copy = shared(*pictures[3]);
    // The buffer is new but the same mask comes back, so pictures are matched by content and not
    // by the address of their bytes.
    EXPECT_EQ(cached_picture_mask(copy), first[3]);

    // Once no record holds the bytes, their mask goes.
    std::weak_ptr<const PictureMask> gone = first[5];
    // Both the test's hold on the mask and the only owner of the picture's bytes are released; the
    // weak pointer watches without keeping the mask alive.
    first[5].reset();
    pictures[5].reset();
    // Asking for another picture gives the cache an occasion to clear out, so a mask may outlive
    // its bytes until the next call.
    cached_picture_mask(pictures[0]);
    EXPECT_TRUE(gone.expired());
    // The copy keeps the mask it shares alive.
    std::weak_ptr<const PictureMask> kept = first[3];
    first[3].reset();
    pictures[3].reset();
    // The same occasion to clear out as above, but now the second buffer with equal bytes is still
    // held, so the mask has to stay.
    cached_picture_mask(pictures[0]);
    EXPECT_FALSE(kept.expired());
    EXPECT_EQ(cached_picture_mask(copy), kept.lock());
}

TEST(PictureFormat, EachListedRasterFormatIsChosenByItsLeadingBytesAndDecodes)
{
    const QImage busy = busy_image(23, 17, QImage::Format_ARGB32);
    const struct {
        const char* name;
        Bytes bytes;
        PictureFormat format;
    } cases[] = {
        {"PNG", qt_bytes(busy, "PNG"), PictureFormat::Png},
        {"JPEG", qt_bytes(busy.convertToFormat(QImage::Format_RGB32), "JPEG"), PictureFormat::Jpeg},
        {"GIF", lumeva::test::tiny_gif(), PictureFormat::Gif},
        {"BMP", qt_bytes(busy.convertToFormat(QImage::Format_RGB32), "BMP"), PictureFormat::Bmp},
        {"WebP", qt_bytes(busy, "WEBP"), PictureFormat::WebP},
        {"ICO", qt_bytes(busy, "ICO"), PictureFormat::Ico},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sniff_picture_format(c.bytes.data(), c.bytes.size()), c.format) << c.name;
        const auto expected = reference_mask(c.bytes);
        ASSERT_TRUE(expected) << c.name;
        // The size read on its own must agree with the decoded picture, as callers may rely on it
        // before decoding.
        const PictureSize size = picture_pixel_size(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(size.width, expected->width) << c.name;
        EXPECT_EQ(size.height, expected->height) << c.name;
        const auto mask = decode_picture_mask(c.bytes.data(), c.bytes.size());
        EXPECT_TRUE(mask->dark == expected->dark) << c.name;
        const auto grey = decode_picture_grey(c.bytes.data(), c.bytes.size());
        // For the grey form only the number of pixels is compared here, not their values.
        EXPECT_EQ(grey->width * grey->height, expected->width * expected->height) << c.name;
    }
}

TEST(PictureFormat, AnythingElseOrDamagedDataIsRefusedWithItsReason)
{
    const std::string svg_text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="296" height="128"><text y="20">A</text></svg>)";
    const std::string svg_image = R"(<?xml version="1.0"?>
<!-- a logo -->
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="8" height="8">
<image xlink:href="/etc/passwd" width="8" height="8"/></svg>)";
    const Bytes png = qt_bytes(busy_image(40, 30, QImage::Format_ARGB32), "PNG");
    const Bytes gif = lumeva::test::tiny_gif();
    const auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    Bytes bad_checksum = png;
    // The byte in the middle of the file is changed, so a chunk no longer agrees with its checksum
    // while the header stays readable.
    bad_checksum[bad_checksum.size() / 2] ^= 0x5A;
    const struct {
        const char* name;
        Bytes bytes;
        // A part of the expected message, not all of it; the entries after the first give just its
        // beginning.
        const char* reason;
        bool header_reads = false;  // picture_pixel_size still answers from the header
    } cases[] = {
        {"SVG with text", text(svg_text), "SVG wird nicht unterstützt (nur PNG, JPEG, GIF, BMP, WebP oder ICO)"},
        {"SVG after a byte-order mark and a comment", text("\xEF\xBB\xBF  " + svg_image), "SVG wird nicht unterstützt"},
        {"TIFF", qt_bytes(busy_image(8, 8, QImage::Format_RGB32), "TIFF"), "TIFF wird nicht unterstützt"},
        {"PDF", text("%PDF-1.4\n"), "PDF wird nicht unterstützt"},
        {"cursor", Bytes{0, 0, 2, 0, 1, 0, 16, 16}, "CUR wird nicht unterstützt"},
        {"text", text("hello, world"), "unbekanntes Format"},
        {"XML that is no SVG", text("<?xml version=\"1.0\"?><html/>"), "unbekanntes Format"},
        {"no bytes", Bytes{}, "die Bilddaten fehlen"},
        {"PNG signature and junk", Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3}, "die PNG-Daten sind beschädigt"},
        {"PNG cut short", Bytes(png.begin(), png.begin() + png.size() / 2), "die PNG-Daten sind beschädigt", true},
        {"PNG with a damaged chunk", bad_checksum, "die PNG-Daten sind beschädigt", true},
        {"GIF cut short", Bytes(gif.begin(), gif.begin() + 20), "die GIF-Daten sind beschädigt", true},
        {"JPEG header only", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, "die JPEG-Daten sind beschädigt"},
    };
    // Turns a call into the message it was refused with. The fallback text matches none of the
    // reasons, so a call that succeeds fails the comparison. Exceptions of other types are not
    // caught.
    const auto reason_of = [](auto decode) -> std::string {
        try {
            decode();
        } catch (const LumevaError& e) {
            return e.what();
        }
        return "(no error)";
    };
    // Our words only: no decoding library prints its own to stderr (the toolkit's
    // log messages, which the programs drop, are dropped here too).
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    testing::internal::CaptureStderr();
    for (const auto& c : cases) {
        const std::uint8_t* p = c.bytes.data();
        const std::size_t n = c.bytes.size();
        const std::string mask = reason_of([&] { decode_picture_mask(p, n); });
        const std::string grey = reason_of([&] { decode_picture_grey(p, n); });
        // The cached path gets a fresh buffer and must refuse with the same words as the direct
        // one, so where a picture is first opened makes no difference to the message.
        const std::string cached = reason_of([&] { cached_picture_mask(shared(c.bytes)); });
        EXPECT_NE(mask.find(c.reason), std::string::npos) << c.name << ": " << mask;
        EXPECT_NE(grey.find(c.reason), std::string::npos) << c.name << ": " << grey;
        EXPECT_EQ(cached, mask) << c.name;
        // If the header is damaged too, asking for the size must fail with the same reason; for
        // the entries marked otherwise only the later data is bad, so this check is left out.
        if (!c.header_reads) {
            EXPECT_EQ(reason_of([&] { picture_pixel_size(p, n); }), mask) << c.name;
        }
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The handler is global to the process and must be put back for later tests. The loop uses
    // EXPECT and not ASSERT, so a mismatch does not return before this line.
    qInstallMessageHandler(previous);
}

TEST(PictureFormat, PngDamageThePngLibraryWouldPassOverStillDecodes)
{
    // As the PNG library does, a wrong checksum of an ancillary chunk (a text
    // here) skips that chunk, and bytes after the end chunk are not read; only a
    // critical chunk with a wrong checksum, a missing end or a cut is damage.
    const Bytes png = qt_bytes(busy_image(40, 30, QImage::Format_RGB32), "PNG");
    // The signature takes 8 bytes and the header chunk 25: 4 for its length, 4 for its type, 13 of
    // data and 4 of checksum. Offset 33 is thus the first place where another chunk may stand.
    const std::size_t after_header = 8 + 25;
    // Three bytes of data, the keyword a, a zero and the text b, followed by four bytes that are
    // not their checksum.
    const Bytes text_chunk = {0, 0, 0, 3, 't', 'E', 'X', 't', 'a', 0, 'b', 0xDE, 0xAD, 0xBE, 0xEF};
    Bytes bad_text = png;
    bad_text.insert(bad_text.begin() + after_header, text_chunk.begin(), text_chunk.end());
    Bytes trailing = png;
    trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
    // The end chunk has no data, so it is 12 bytes long: length, type and checksum. Cutting these
    // off leaves the image data whole.
    Bytes no_end(png.begin(), png.end() - 12);
    Bytes bad_end = png;
    // The last byte belongs to the checksum of the end chunk, which is a critical one, so this
    // must be refused although the pixels are complete.
    bad_end.back() ^= 1;
    const auto reference = decode_picture_mask(png.data(), png.size());
    // Pointers are listed because a braced list of the vectors themselves would copy them.
    for (const Bytes* b : {&bad_text, &trailing})
        EXPECT_EQ(decode_picture_mask(b->data(), b->size())->dark, reference->dark);
    testing::internal::CaptureStderr();
    for (const Bytes* b : {&no_end, &bad_end}) {
        EXPECT_THROW(decode_picture_mask(b->data(), b->size()), LumevaError);
        EXPECT_THROW(decode_picture_grey(b->data(), b->size()), LumevaError);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

namespace {

// Image records drawn small, one per picture, in one store.
ObjectStore store_of(const std::vector<ImageBytes>& pictures)
{
    ObjectStore store;
    for (const auto& p : pictures) {
        LayoutObject o = lumeva::test::image_object(p);
        // Drawing at 20 × 10 keeps the composed layers tiny, so a refusal can only come from the
        // pixels of the pictures themselves.
        o.width = 20;
        o.height = 10;
        // Records are added at the front, so the store holds them in the reverse order of the
        // list.
        store.add_front(std::move(o));
    }
    return store;
}

// Returns the message a composition was refused with, or an empty string if it went through; the
// composed scene itself is dropped.
std::string composition_error(const ObjectStore& store)
{
    try {
        compose_scene(store);
    } catch (const LumevaError& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(PictureBudget, OneCompositionDecodesAtMostItsBoundOfPicturePixels)
{
    // 48-megapixel photos (frame headers over small data): five fit the bound,
    // the sixth does not, however warm the cache is.
    const Bytes small = jpeg_bytes(16, 16, {3, 2, 2});
    std::vector<ImageBytes> photos;
    // Each width is one larger than the last, so the bytes differ and no two photos are taken for
    // the same one. The first five add up to 240,060,000 pixels, all six to 288,090,000.
    for (int i = 0; i < 6; ++i) photos.push_back(shared(with_declared_size(small, 8000 + i, 6000)));
    // Stops the build if the bound is moved to where five photos no longer fit or six do, since
    // the checks below would then prove nothing.
    static_assert(5 * 48'000'000 < MAX_SCENE_PICTURE_PIXELS && 6 * 48'000'000 > MAX_SCENE_PICTURE_PIXELS);

    const ObjectStore five = store_of({photos.begin(), photos.begin() + 5});
    EXPECT_EQ(composition_error(five), "");
    EXPECT_EQ(composition_error(five), "") << "the bound is per composition, not cumulative";

    const ObjectStore six = store_of(photos);
    const std::string refused = composition_error(six);
    EXPECT_NE(refused.find("die Bilder des Layouts haben zusammen mehr als 250 Megapixel"), std::string::npos) << refused;
    // The first five photos have been decoded by now, and the refusal must still read the same, so
    // the result does not depend on what was composed earlier.
    EXPECT_EQ(composition_error(six), refused) << "decoded pictures in the cache count as well";

    // One photo stored nine times (separate buffers, as a file read back holds
    // them) is decoded once and counts once.
    std::vector<ImageBytes> copies;
    // Counted one by one, nine photos of 48 megapixels would make 432 and be refused.
    for (int i = 0; i < 9; ++i) copies.push_back(shared(*photos[0]));
    EXPECT_EQ(composition_error(store_of(copies)), "");
}

TEST(PictureCache, TheMaskAtADrawnSizeIsResizedOnceAndEqualsAFreshResize)
{
    const ImageBytes picture = picture_bytes(9, 7, [](int x, int y) { return (x * y) % 3 ? qRgb(0, 0, 0) : qRgb(255, 255, 255); });
    const auto whole = cached_picture_mask(picture);
    EXPECT_EQ(cached_sized_mask(picture, 9, 7), whole);  // its own size: the mask itself

    // The sizes shrink, stretch along one axis and go down to a single pixel. The loop at the end
    // asks again only for the last four, so the cache may let the first one go.
    const std::pair<int, int> sizes[] = {{4, 3}, {20, 2}, {1, 1}, {9, 30}, {5, 5}};
    std::vector<std::shared_ptr<const PictureMask>> first;
    for (const auto& [w, h] : sizes) {
        const auto sized = cached_sized_mask(picture, w, h);
        ASSERT_EQ(std::make_pair(sized->width, sized->height), std::make_pair(w, h));
        // The expected pixels come straight from the whole mask, so a size derived from another
        // resized mask would show as a difference.
        EXPECT_EQ(sized->dark, resize_nearest_unzeroed(whole->dark, 9, 7, w, h)) << w << "x" << h;
        first.push_back(sized);
    }
    // The last few sizes are kept: drawn again, the same masks come back.
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_EQ(cached_sized_mask(picture, sizes[i].first, sizes[i].second), first[i]) << i;
}

TEST(PictureCache, BeyondItsMemoryLimitThePicturesUsedLongestAgoAreLetGo)
{
    // The limit is global to the process. The destructor sets it to 1 GiB again however the test
    // ends, so later tests do not run with 1000 bytes.
    struct Limit {
        Limit() { set_picture_cache_memory_limit(1000); }
        ~Limit() { set_picture_cache_memory_limit(std::int64_t(1) << 30); }
    } limit;
    // Masks of 400 bytes each: the third one pushes the first out.
    std::vector<ImageBytes> pictures;
    // The blue value differs from picture to picture, so the three contents are distinct and each
    // needs 400 bytes: two make 800 and fit, three make 1200 and do not.
    for (int i = 0; i < 3; ++i)
        pictures.push_back(picture_bytes(20, 20, [i](int x, int y) { return qRgb(x * 12, y * 12, i * 90); }));
    std::vector<std::weak_ptr<const PictureMask>> kept;
    // The pixels are copied because the first mask is expected to be gone by the time it is
    // compared.
    std::vector<UnwrittenBytes> dark;
    for (const auto& p : pictures) {
        // This strong pointer ends with each turn of the loop, leaving the cache to decide what
        // stays. The pictures themselves are held throughout, so a mask that goes does so for the
        // limit and not for lost bytes.
        const auto mask = cached_picture_mask(p);
        kept.push_back(mask);
        dark.push_back(mask->dark);
    }
    EXPECT_TRUE(kept[0].expired());
    EXPECT_FALSE(kept[1].expired());
    EXPECT_FALSE(kept[2].expired());
    // Asked for again, it is decoded anew, with the same pixels.
    EXPECT_EQ(cached_picture_mask(pictures[0])->dark, dark[0]);
    // Decoding the first picture again passed the limit once more, and the second was then the
    // oldest in use.
    EXPECT_TRUE(kept[1].expired()) << "now the second is the one used longest ago";
}
