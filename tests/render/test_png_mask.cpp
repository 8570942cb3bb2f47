// SPDX-License-Identifier: GPL-3.0-or-later
// PNGs decoded row by row into the mask: every colour type, bit depth,
// transparency and interlacing the format has, against the toolkit's decode of
// the whole picture; and damaged or hostile files refused in our words.
#include "render/picture_decoder.h"

#include "model/errors.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

using namespace lumeva;
using lumeva::test::reference_mask;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Colour information written beside the pixels: a gAMA chunk, an sRGB chunk, or gAMA together with
// cHRM.
enum class Extra { None, Gamma, Srgb, GammaAndPrimaries };

// The cases below fill this by position, so a new field belongs at the end or every longer
// initialiser shifts its meaning.
struct PngCase {
    const char* name;
    int colour;  // PNG_COLOR_TYPE_…
    int depth;
    // Odd on purpose of coverage: at 1 bit a row of 61 pixels takes 8 bytes and leaves 3 bits of
    // the last one unused, and neither side is a multiple of the 8 × 8 interlacing grid.
    int w = 61, h = 37;
    bool interlaced = false;
    bool trns = false;     // grey or RGB: the see-through colour is the sample value `see_through`
    int palette = 0;       // entries of a palette picture (indexes beyond it occur too)
    // When this is not 0 it wins over trns, as _write sets one tRNS chunk or the other.
    int palette_alpha = 0; // leading palette entries with their own alpha
    Extra extra = Extra::None;
    // Needs width × height × channels values; png_file reads them with at(), so a list that is too
    // short throws.
    std::vector<int> samples = {};  // row by row, when given; else generated
};

int channels_of(int colour)
{
    switch (colour) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE: return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB: return 3;
    default: return 4;
    }
}

// A deterministic stream of samples of the given depth, often right at the
// edges the mask depends on: the luminance threshold and half alpha, as 8 and
// as 16 bits.
struct Samples {
    // A fixed start, and png_file makes a new stream for each picture: a case and its interlaced
    // twin therefore hold the same pixels.
    std::uint32_t state = 12345;
    std::uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after very few steps (bit 0 just alternates),
        // and the callers take remainders by 4 and 8, so the low byte is dropped.
        return state >> 8;
    }
    int sample(int depth)
    {
        const int max = (1 << depth) - 1;
        const std::uint32_t r = next();
        // A quarter of the 8-bit samples fall in 185 to 195, around the step from 189 to 190.
        if (depth == 8 && r % 4 == 0) return 185 + static_cast<int>(next() % 11);
        if (depth == 16 && r % 4 == 0) {
            // 16-bit values come down to 8 bits by dividing by 257. 48573 and 48830 are exactly
            // 189 and 190, and rounding flips between 48701 (189.498) and 48702 (189.502). 32639,
            // 32896, 32767 and 32768 are the same four points for 127 and 128. The shift of -1, 0
            // or 1 then lands on either side of each.
            static const int edges[] = {48701, 48702, 48573, 48830, 32767, 32768, 32896, 32639};
            return edges[next() % 8] + static_cast<int>(next() % 3) - 1;
        }
        return static_cast<int>(next() % static_cast<std::uint32_t>(max + 1));
    }
};

// The see-through sample value of a picture with a transparent colour.
int see_through(int depth) { return depth == 16 ? 30001 : depth == 8 ? 120 : 1; }

// Output callback for libpng: the io pointer is the Bytes that _write registered, and each call
// appends to it.
void _write_bytes(png_structp png, png_bytep data, std::size_t n)
{
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Nothing to flush in memory, but the function must exist: given null, libpng falls back to its
// own flush, which treats the io pointer as a FILE.
void _flush(png_structp) {}
// libpng does not expect its error handler to return. The jump lands at the setjmp in _write,
// which then reports false.
[[noreturn]] void _write_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Without a handler of its own libpng prints warnings to stderr.
void _no_warning(png_structp, png_const_charp) {}

// Packs one row of samples at the given depth, big-endian as PNG stores them.
Bytes pack_row(const std::vector<int>& samples, int depth)
{
    Bytes row;
    if (depth == 16) {
        // High byte first: 48701 is 0xBE3D and is stored as 0xBE, 0x3D.
        for (int s : samples) {
            row.push_back(static_cast<std::uint8_t>(s >> 8));
            row.push_back(static_cast<std::uint8_t>(s));
        }
    } else if (depth == 8) {
        for (int s : samples) row.push_back(static_cast<std::uint8_t>(s));
    } else {
        const int per_byte = 8 / depth;
        // Rounded up to whole bytes, so 61 one-bit samples take (61 + 7) / 8 = 8. The bytes start
        // at 0 because the samples are ORed in.
        row.assign((samples.size() + per_byte - 1) / per_byte, 0);
        // The leftmost pixel goes into the highest bits. At depth 2 the samples 1, 2, 3 are
        // shifted by 6, 4 and 2, giving 0x40 | 0x20 | 0x0C = 0x6C.
        for (std::size_t i = 0; i < samples.size(); ++i)
            row[i / per_byte] |= static_cast<std::uint8_t>(samples[i] << (8 - depth * (1 + i % per_byte)));
    }
    return row;
}

// Writes one whole PNG into out and returns false if libpng reports an error. The png and info
// structs stay with the caller, who destroys them after either result; the rows behind pointers
// must already be packed at the depth of the case.
bool _write(png_structp png, png_infop info, const PngCase& s, std::vector<png_bytep>& pointers,
            Bytes& out)
{
    // Returns 0 when called directly and 1 when _write_failed jumps back here. The jump is valid
    // only while this function is running, so all the writing happens inside it.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &out, _write_bytes, _flush);
    png_set_check_for_invalid_index(png, 0);  // indexes beyond a short palette are written as they are
    png_set_IHDR(png, info, static_cast<png_uint_32>(s.w), static_cast<png_uint_32>(s.h), s.depth, s.colour,
                 s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette;
    Bytes alpha;
    // The casts wrap modulo 256, which scatters the colours: entry 3 is (111, 222, 15), and entry
    // 24 has green 255 - 264 = -9, stored as 247.
    for (int i = 0; i < s.palette; ++i)
        palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i * 5)});
    // Five entries get 0, 53, 106, 159 and 212, so both sides of half alpha occur. Palette entries
    // after the last one given here are opaque in PNG.
    for (int i = 0; i < s.palette_alpha; ++i) alpha.push_back(static_cast<std::uint8_t>(i * 53 % 256));
    if (s.palette) png_set_PLTE(png, info, palette.data(), s.palette);
    png_color_16 trans{};
    // libpng reads gray for grey pictures and the other three for RGB, so setting all four serves
    // both.
    trans.gray = trans.red = trans.green = trans.blue = static_cast<png_uint_16>(see_through(s.depth));
    if (s.palette_alpha) png_set_tRNS(png, info, alpha.data(), s.palette_alpha, nullptr);
    else if (s.trns) png_set_tRNS(png, info, nullptr, 0, &trans);
    if (s.extra == Extra::Gamma || s.extra == Extra::GammaAndPrimaries) png_set_gAMA(png, info, 0.3);
    // The white point comes first, then red, green and blue, each as an x, y pair.
    if (s.extra == Extra::GammaAndPrimaries) png_set_cHRM(png, info, 0.3127, 0.329, 0.7, 0.3, 0.2, 0.7, 0.15, 0.06);
    if (s.extra == Extra::Srgb) png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
    // Writes the chunks that precede the image data, so palette, transparency and colour
    // information have to be set before this call.
    png_write_info(png, info);
    // For an interlaced picture libpng goes over the rows once per pass and picks the pixels
    // itself, so the rows are handed over whole and in plain order in both cases.
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    return true;
}

// The PNG a case describes, written with the PNG library itself (the
// toolkit writes few of these layouts). Every seventh pixel of a picture with
// a transparent colour has that colour.
Bytes png_file(const PngCase& s)
{
    Samples samples;
    const int channels = channels_of(s.colour);
    std::vector<Bytes> rows;
    // Runs on across rows and channels, so the given samples are one flat list.
    std::size_t given = 0;
    for (int y = 0; y < s.h; ++y) {
        std::vector<int> row;
        for (int x = 0; x < s.w; ++x) {
            // Diagonal stripes, so the transparent colour turns up in different columns from row
            // to row. Clear pixels take nothing from the random stream.
            const bool clear = s.trns && (x + y) % 7 == 0;
            for (int c = 0; c < channels; ++c)
                row.push_back(!s.samples.empty() ? s.samples.at(given++) : clear ? see_through(s.depth) : samples.sample(s.depth));
        }
        rows.push_back(pack_row(row, s.depth));
    }
    std::vector<png_bytep> pointers;
    for (Bytes& r : rows) pointers.push_back(r.data());

    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, _write_failed, _no_warning);
    png_infop info = png_create_info_struct(png);
    const bool written = _write(png, info, s, pointers, out);
    // Done before the result is looked at, so a failed write frees the structs too.
    png_destroy_write_struct(&png, &info);
    EXPECT_TRUE(written) << s.name;
    return out;
}

constexpr int GREY = PNG_COLOR_TYPE_GRAY, GREY_ALPHA = PNG_COLOR_TYPE_GRAY_ALPHA, RGB = PNG_COLOR_TYPE_RGB,
              RGBA = PNG_COLOR_TYPE_RGB_ALPHA, PALETTE = PNG_COLOR_TYPE_PALETTE;

}  // namespace

TEST(PngMask, EveryLayoutOfTheFormatGivesTheMaskOfTheWholePicture)
{
    std::vector<PngCase> cases = {
        {"grey 1 bit", GREY, 1},
        {"grey 2 bits", GREY, 2},
        {"grey 4 bits", GREY, 4},
        {"grey 8 bits", GREY, 8},
        {"grey 16 bits", GREY, 16},
        {"grey 1 bit, a see-through level", GREY, 1, 61, 37, false, true},
        {"grey 2 bits, a see-through level", GREY, 2, 61, 37, false, true},
        {"grey 8 bits, a see-through level", GREY, 8, 61, 37, false, true},
        {"grey 16 bits, a see-through level", GREY, 16, 61, 37, false, true},
        {"grey and alpha", GREY_ALPHA, 8},
        {"grey and alpha, 16 bits", GREY_ALPHA, 16},
        {"RGB", RGB, 8},
        {"RGB, 16 bits", RGB, 16},
        {"RGB, a see-through colour", RGB, 8, 61, 37, false, true},
        {"RGBA", RGBA, 8},
        {"RGBA, 16 bits", RGBA, 16},
        {"palette 1 bit", PALETTE, 1, 61, 37, false, false, 2},
        {"palette 1 bit of one colour", PALETTE, 1, 61, 37, false, false, 1},
        {"palette 2 bits, three colours", PALETTE, 2, 61, 37, false, false, 3},
        {"palette 4 bits, short, some see-through", PALETTE, 4, 61, 37, false, false, 11, 5},
        {"palette 8 bits, full, some see-through", PALETTE, 8, 61, 37, false, false, 256, 200},
        {"palette 8 bits, short", PALETTE, 8, 61, 37, false, false, 100},
        {"RGB with a gamma", RGB, 8, 61, 37, false, false, 0, 0, Extra::Gamma},
        {"RGBA with a gamma and primaries", RGBA, 8, 61, 37, false, false, 0, 0, Extra::GammaAndPrimaries},
        {"16-bit RGBA with a gamma", RGBA, 16, 61, 37, false, false, 0, 0, Extra::Gamma},
        {"palette in sRGB", PALETTE, 8, 61, 37, false, false, 256, 17, Extra::Srgb},
        {"grey in sRGB", GREY, 8, 61, 37, false, false, 0, 0, Extra::Srgb},
    };
    // Each again interlaced, and interlaced at sizes that leave passes empty.
    const std::size_t plain = cases.size();
    std::vector<std::string> names;
    // The cases keep c_str() pointers into these strings, so the vector must not reallocate: a
    // short string stores its text inside itself, and moving it would leave the pointer dangling.
    // 27 plain cases reserve 62 places, and 27 + 12 are used.
    names.reserve(plain * 2 + 8);
    for (std::size_t i = 0; i < plain; ++i) {
        // A copy, not a reference, because the push_back below can move the elements of cases.
        PngCase s = cases[i];
        names.push_back(std::string(s.name) + ", interlaced");
        s.name = names.back().c_str();
        s.interlaced = true;
        cases.push_back(s);
    }
    // The second interlacing pass starts at column 4 and the third at row 4, so 3 × 2 has no
    // pixels in either, and 1 × 1 has pixels in the first pass alone.
    for (const auto& [w, h] : {std::pair{1, 1}, {2, 1}, {1, 5}, {3, 2}, {9, 9}, {5, 17}}) {
        for (const int colour : {RGBA, PALETTE}) {
            names.push_back("interlaced " + std::to_string(w) + " × " + std::to_string(h) + (colour == RGBA ? " RGBA" : " palette"));
            // The palette has 12 entries where 4 bits can index 16, and the first 4 carry alpha.
            cases.push_back({names.back().c_str(), colour, colour == RGBA ? 8 : 4, w, h, true, false, colour == RGBA ? 0 : 12,
                             colour == RGBA ? 0 : 4});
        }
    }
    for (const PngCase& s : cases) {
        const Bytes bytes = png_file(s);
        const auto expected = reference_mask(bytes);
        // Checked first so that a picture the reference cannot read is told apart from one our
        // decoder fails on, and both are valid before they are dereferenced.
        ASSERT_TRUE(expected) << s.name;
        const auto mask = decode_picture_mask(bytes.data(), bytes.size());
        ASSERT_TRUE(mask) << s.name;
        EXPECT_EQ(mask->width, expected->width) << s.name;
        EXPECT_EQ(mask->height, expected->height) << s.name;
        EXPECT_TRUE(mask->dark == expected->dark) << s.name;
    }
}

TEST(PngMask, TheSeeThroughColourOfA16BitRgbPictureIsTransparent)
{
    // The toolkit's reader garbles these files (three samples a pixel read as
    // four), so the expectation is the format's own: the one colour is
    // see-through, the others rounded to eight bits, 48701 / 257 = 189.498
    // still dark.
    const int clear = see_through(16);
    PngCase s{"16-bit RGB, a see-through colour", RGB, 16, 6, 1, false, true};
    // Six pixels of three samples; giving them replaces the generated pattern, while trns still
    // makes _write add the tRNS chunk. The last pixel misses the transparent colour by one in
    // blue: 30001 and 30002 both round to 117, so the comparison has to be made on the 16-bit
    // values.
    s.samples = {clear, clear, clear, 0, 0, 0, 65535, 65535, 65535, 48701, 48701, 48701, 48702, 48702, 48702,
                 clear, clear, clear + 1};
    for (const bool interlaced : {false, true}) {
        s.interlaced = interlaced;
        const Bytes bytes = png_file(s);
        const auto mask = decode_picture_mask(bytes.data(), bytes.size());
        // In order: transparent, black, white, 189 (dark), 190 (not dark), and the near miss,
        // which is opaque and dark at 117.
        EXPECT_EQ(mask->dark, (UnwrittenBytes{0, 1, 0, 1, 0, 1})) << interlaced;
    }
}

namespace {

// PNG bytes from chunks given by type and data, with their checksums.
Bytes png_of_chunks(const std::vector<std::pair<std::string, Bytes>>& chunks)
{
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const auto& [type, data] : chunks) {
        // The length is big-endian and counts the data alone, without type and checksum.
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(data.size() >> s));
        // The checksum covers type and data but not the length, so its range starts here.
        const std::size_t body = png.size();
        png.insert(png.end(), type.begin(), type.end());
        png.insert(png.end(), data.begin(), data.end());
        const auto crc = static_cast<std::uint32_t>(::crc32(0, png.data() + body, static_cast<uInt>(png.size() - body)));
        for (int s = 24; s >= 0; s -= 8) png.push_back(static_cast<std::uint8_t>(crc >> s));
    }
    return png;
}

// The 13 bytes of an IHDR chunk. Nothing is checked, so depths and sizes that libpng would refuse
// to write can be produced; the two zeros are the compression and filter methods.
Bytes header(std::uint32_t w, std::uint32_t h, int depth, int colour, bool interlaced = false)
{
    Bytes d;
    for (const std::uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8) d.push_back(static_cast<std::uint8_t>(v >> s));
    d.insert(d.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colour), 0, 0,
                       static_cast<std::uint8_t>(interlaced)});
    return d;
}

// zlib data of `zeros` zero bytes, compressed without ever holding them.
Bytes deflated_zeros(std::size_t zeros)
{
    // Zeroed fields make zlib use its default allocator.
    z_stream z{};
    deflateInit(&z, 9);
    const Bytes chunk(1 << 16, 0);
    Bytes out(1 << 16);
    Bytes result;
    for (;;) {
        const std::size_t n = std::min(zeros, chunk.size());
        zeros -= n;
        // next_in may be declared without const, but deflate only reads from it, so the same block
        // of zeros serves each round.
        z.next_in = const_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(n);
        // Z_FINISH goes with the last block. For zeros == 0 that is the first round, with empty
        // input, and the result is still a complete stream.
        const int flush = zeros == 0 ? Z_FINISH : Z_NO_FLUSH;
        int ret;
        // A full output buffer can mean that more is waiting, so deflate is called again until it
        // leaves room; by then it has consumed the whole input block.
        do {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            ret = deflate(&z, flush);
            result.insert(result.end(), out.data(), out.data() + (out.size() - z.avail_out));
        } while (z.avail_out == 0);
        if (flush == Z_FINISH && ret == Z_STREAM_END) break;
    }
    deflateEnd(&z);
    return result;
}

// Turns both results into text, so that one table can hold decoded sizes and error messages. Only
// LumevaError is caught: another exception type escapes and fails the test.
std::string reason_of(const Bytes& b)
{
    try {
        const auto mask = decode_picture_mask(b.data(), b.size());
        return "decoded " + std::to_string(mask->width) + " × " + std::to_string(mask->height);
    } catch (const LumevaError& e) {
        return e.what();
    }
}

}  // namespace

TEST(PngMask, HostileFilesAreRefusedInOurWordsOrDecodeWithinTheirSize)
{
    // Two rows of one filter byte and two grey pixels each, 6 bytes, which is exactly a 2 × 2
    // picture at 8 bits.
    const Bytes small_data = deflated_zeros(2 * (1 + 2));
    const Bytes bomb = deflated_zeros(std::size_t(100) << 20);  // 100 MB of zeros for a 2 × 2 picture
    Bytes cut_stream = deflated_zeros(std::size_t(64) << 10);
    // Cut before png_of_chunks wraps it, so the length and checksum of the chunk match and only
    // the zlib stream inside is incomplete.
    cut_stream.resize(cut_stream.size() / 2);
    const struct {
        const char* name;
        Bytes bytes;
        const char* outcome;
    } cases[] = {
        {"declares 300 megapixels", png_of_chunks({{"IHDR", header(20000, 15000, 8, 0)}, {"IDAT", small_data}, {"IEND", {}}}),
         "Das Bild ist zu groß (20000 × 15000 Pixel, höchstens 200 Megapixel)"},
        {"declares 2³¹ − 1 pixels a row", png_of_chunks({{"IHDR", header(0x7FFFFFFF, 2, 8, 0)}, {"IDAT", small_data}, {"IEND", {}}}),
         "die PNG-Daten sind beschädigt"},
        {"a row wider than the PNG library reads", png_of_chunks({{"IHDR", header(1'500'000, 2, 8, 0)}, {"IDAT", small_data}, {"IEND", {}}}),
         "die PNG-Daten sind beschädigt"},
        {"image data inflating to 100 MB", png_of_chunks({{"IHDR", header(2, 2, 8, 0)}, {"IDAT", bomb}, {"IEND", {}}}),
         "decoded 2 × 2"},
        {"image data cut inside a whole chunk", png_of_chunks({{"IHDR", header(128, 128, 8, 0)}, {"IDAT", cut_stream}, {"IEND", {}}}),
         "die PNG-Daten sind beschädigt"},
        {"no image data", png_of_chunks({{"IHDR", header(8, 8, 8, 0)}, {"IEND", {}}}), "die PNG-Daten sind beschädigt"},
        {"an impossible bit depth", png_of_chunks({{"IHDR", header(8, 8, 3, 0)}, {"IDAT", small_data}, {"IEND", {}}}),
         "die PNG-Daten sind beschädigt"},
        {"a palette picture without palette", png_of_chunks({{"IHDR", header(2, 2, 8, 3)}, {"IDAT", small_data}, {"IEND", {}}}),
         "die PNG-Daten sind beschädigt"},
    };
    // Captured around all the cases, so a message printed by a library during any of them fails
    // the test.
    testing::internal::CaptureStderr();
    for (const auto& c : cases) EXPECT_EQ(reason_of(c.bytes), c.outcome) << c.name;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(PngMask, PicturesBeyondTheLayerLimitDecodeWholePlainAndInterlaced)
{
    // 45 megapixels of one bit (a small file): dark where (x / 8 + y) % 3 == 0.
    const int w = 9000, h = 5000;
    // Packed once and written twice, plain and interlaced.
    std::vector<Bytes> rows;
    UnwrittenBytes expected(std::size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        std::vector<int> row(w);
        for (int x = 0; x < w; ++x) {
            // In one-bit grey 1 is white, so the sample is the opposite of dark. x / 8 makes each
            // packed byte all zeros or all ones: pixels 8 to 15 are white in row 0, as 1 % 3 is 1,
            // and dark in row 2, as 3 % 3 is 0.
            row[x] = (x / 8 + y) % 3 != 0;
            expected[std::size_t(y) * w + x] = !row[x];
        }
        rows.push_back(pack_row(row, 1));
    }
    for (const bool interlaced : {false, true}) {
        Bytes out;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, _write_failed, _no_warning);
        png_infop info = png_create_info_struct(png);
        std::vector<png_bytep> pointers;
        for (Bytes& r : rows) pointers.push_back(r.data());
        // Here the case only supplies size, depth, colour type and interlacing to _write; the
        // pixels come from rows.
        PngCase s{"45 MP", GREY, 1, w, h, interlaced};
        ASSERT_TRUE(_write(png, info, s, pointers, out));
        png_destroy_write_struct(&png, &info);
        const auto mask = decode_picture_mask(out.data(), out.size());
        // Sizes first, so a wrong dimension is reported as such and not as a differing mask.
        ASSERT_EQ(mask->width, w);
        ASSERT_EQ(mask->height, h);
        EXPECT_TRUE(mask->dark == expected) << interlaced;
    }
}
