// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/png_mask.h"

#include "render/dark_rows.h"
#include "render/mask_memory.h"
#include "render/picture_format.h"
#include "render/png_structure.h"

#include <array>
#include <cstring>
#include <vector>

#include <png.h>

namespace lumeva {

namespace {

// The bytes handed to the library; running out of them is an error.
struct _Source {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at;
};

void _read(png_structp png, png_bytep out, std::size_t n)
{
    auto* source = static_cast<_Source*>(png_get_io_ptr(png));
    if (source->size - source->at < n) png_error(png, "cut short");
    std::memcpy(out, source->data + source->at, n);
    source->at += n;
}

// Errors leave through the library's jump without a word; warnings (a damaged
// ancillary chunk the library skips) are not printed.
[[noreturn]] void _fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void _quiet(png_structp, png_const_charp) {}

// The read structures; destroyed on every way out.
struct _Reader {
    _Source source;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;

    _Reader(const std::uint8_t* data, std::size_t size) : source{data, size, 0}
    {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, _fail, _quiet);
        if (!png) return;
        info = png_create_info_struct(png);
        end = png_create_info_struct(png);
    }
    ~_Reader() { png_destroy_read_struct(&png, &info, &end); }
    _Reader(const _Reader&) = delete;
    _Reader& operator=(const _Reader&) = delete;
    bool usable() const { return png && info && end; }
};

// How one decoded row's samples become mask values.
enum class _Samples {
    Index,   // one byte a pixel, a palette index or a grey level, looked up
    Grey8,   // one grey byte a pixel
    Rgba8,   // R, G, B, A bytes
    Grey16,  // one big-endian 16-bit grey a pixel
    Rgba16,  // R, G, B, A as big-endian 16-bit samples
};

// The samples the rows come in, the transformations asked of the library for
// them, and for indexed rows the mask value of each index. Colours are taken
// as the general decoder takes them: grey levels below eight bits spread over
// 0–255, a transparent grey level black and see-through, palette indexes
// beyond the palette as its first colour, 16-bit samples rounded to eight bits.
struct _Layout {
    _Samples samples = _Samples::Rgba8;
    std::array<std::uint8_t, 256> dark_index{};
    std::size_t row_bytes = 0;
};

constexpr int _to_8_bits(int v) { return (v * 255 + 32767) / 65535; }

bool _dark_colour(int r, int g, int b, int a) { return a >= MIN_OPAQUE_ALPHA && is_dark_601(r, g, b); }

void _set_up(png_structp png, png_infop info, _Layout& layout)
{
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, nullptr, nullptr, nullptr);
    const bool trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_bytep trans_alpha = nullptr;
    int num_trans = 0;
    png_color_16p trans_colour = nullptr;
    png_colorp palette = nullptr;
    int num_palette = 0;
    auto& dark = layout.dark_index;

    if (colour == PNG_COLOR_TYPE_GRAY) {
        if (depth == 16 && !trns) {
            layout.samples = _Samples::Grey16;
        } else if (depth == 16) {
            png_set_expand(png);
            png_set_gray_to_rgb(png);
            layout.samples = _Samples::Rgba16;
        } else if (depth == 8 && !trns) {
            layout.samples = _Samples::Grey8;
        } else {
            if (depth < 8) png_set_packing(png);
            const int levels = depth < 8 ? 1 << depth : 256;
            for (int i = 0; i < levels; ++i) dark[i] = i * 255 / (levels - 1) < PICTURE_THRESHOLD;
            if (png_get_tRNS(png, info, &trans_alpha, &num_trans, &trans_colour) && trans_colour &&
                trans_colour->gray < levels)
                dark[trans_colour->gray] = 0;
            layout.samples = _Samples::Index;
        }
    } else if (colour == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &palette, &num_palette) && num_palette <= 256) {
        if (depth < 8) png_set_packing(png);
        // A one-bit picture has two colours whatever its palette holds: the
        // second is white when the palette has one only.
        const int colours = depth == 1 ? 2 : num_palette;
        std::array<std::uint8_t, 256> alpha;
        alpha.fill(255);
        if (png_get_tRNS(png, info, &trans_alpha, &num_trans, &trans_colour) && trans_alpha)
            for (int i = 0; i < num_trans && i < 256; ++i) alpha[i] = trans_alpha[i];
        for (int i = 0; i < colours; ++i)
            dark[i] = i < num_palette && _dark_colour(palette[i].red, palette[i].green, palette[i].blue, alpha[i]);
        for (int i = colours; i < 256; ++i) dark[i] = dark[0];
        layout.samples = _Samples::Index;
    } else if (depth == 16) {
        // An RGB picture's see-through colour becomes alpha. (The toolkit's
        // reader leaves it out and reads three samples a pixel as four.)
        if (colour == PNG_COLOR_TYPE_RGB && trns) png_set_expand(png);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFFFF, PNG_FILLER_AFTER);
        if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
        layout.samples = _Samples::Rgba16;
    } else {
        png_set_expand(png);
        if (colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
        if (!(colour & PNG_COLOR_MASK_ALPHA) && !trns) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
        layout.samples = _Samples::Rgba8;
    }
    png_read_update_info(png, info);
    layout.row_bytes = png_get_rowbytes(png, info);
}

// The bytes one pixel takes in the given samples.
std::size_t _bytes_per_pixel(_Samples s)
{
    switch (s) {
    case _Samples::Index:
    case _Samples::Grey8: return 1;
    case _Samples::Grey16: return 2;
    case _Samples::Rgba8: return 4;
    case _Samples::Rgba16: return 8;
    }
    return 0;
}

void _dark_row(const _Layout& layout, const std::uint8_t* in, std::uint8_t* out, std::size_t n)
{
    switch (layout.samples) {
    case _Samples::Index:
        for (std::size_t i = 0; i < n; ++i) out[i] = layout.dark_index[in[i]];
        return;
    case _Samples::Grey8: dark_rows_grey(in, out, n); return;
    case _Samples::Rgba8: dark_rows_rgba(in, out, n); return;
    case _Samples::Grey16:
        for (std::size_t i = 0; i < n; ++i) out[i] = _to_8_bits(in[2 * i] << 8 | in[2 * i + 1]) < PICTURE_THRESHOLD;
        return;
    case _Samples::Rgba16:
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t* p = in + 8 * i;
            out[i] = _dark_colour(_to_8_bits(p[0] << 8 | p[1]), _to_8_bits(p[2] << 8 | p[3]), _to_8_bits(p[4] << 8 | p[5]),
                                  _to_8_bits(p[6] << 8 | p[7]));
        }
        return;
    }
}

// The functions holding setjmp own no objects with destructors, so a jump out
// of the library skips nothing.
bool _read_header(_Reader& r)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    // As the general decoder: a larger inflate window than the header claims is
    // allowed, for files written with a wrong one.
    png_set_option(r.png, PNG_MAXIMUM_INFLATE_WINDOW, PNG_OPTION_ON);
    png_set_read_fn(r.png, &r.source, _read);
    png_read_info(r.png, r.info);
    return true;
}

bool _set_up_rows(_Reader& r, _Layout& layout)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    _set_up(r.png, r.info, layout);
    return true;
}

// Reads every row into dark (width × height values); row holds one decoded row,
// flags one row of mask values of an interlaced pass.
bool _read_rows(_Reader& r, const _Layout& layout, std::size_t width, std::size_t height, bool interlaced,
                std::uint8_t* row, std::uint8_t* flags, std::uint8_t* dark)
{
    if (setjmp(png_jmpbuf(r.png))) return false;
    if (!interlaced) {
        for (std::size_t y = 0; y < height; ++y) {
            png_read_row(r.png, row, nullptr);
            _dark_row(layout, row, dark + y * width, width);
        }
    } else {
        // The library hands out each pass's reduced rows in turn, skipping
        // empty passes; each pixel goes to its place in the picture.
        for (int pass = 0; pass < 7; ++pass) {
            const std::size_t rows = PNG_PASS_ROWS(height, pass), cols = PNG_PASS_COLS(width, pass);
            if (rows == 0 || cols == 0) continue;
            for (std::size_t y = 0; y < rows; ++y) {
                png_read_row(r.png, row, nullptr);
                _dark_row(layout, row, flags, cols);
                std::uint8_t* out = dark + PNG_ROW_FROM_PASS_ROW(y, pass) * width;
                for (std::size_t x = 0; x < cols; ++x) out[PNG_COL_FROM_PASS_COL(x, pass)] = flags[x];
            }
        }
    }
    png_read_end(r.png, r.end);
    return true;
}

}  // namespace

std::shared_ptr<const PictureMask> decode_png_mask(const std::uint8_t* data, std::size_t size)
{
    check_png_structure(data, size, PngCheck::Header);
    _Reader r(data, size);
    if (!r.usable() || !_read_header(r)) return nullptr;
    const std::size_t width = png_get_image_width(r.png, r.info);
    const std::size_t height = png_get_image_height(r.png, r.info);
    check_picture_pixels(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height), MAX_PICTURE_PIXELS);
    check_png_structure(data, size, PngCheck::Whole);

    _Layout layout;
    if (!_set_up_rows(r, layout) || layout.row_bytes != width * _bytes_per_pixel(layout.samples)) return nullptr;
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;

    auto mask = std::make_shared<PictureMask>();
    mask->width = static_cast<int>(width);
    mask->height = static_cast<int>(height);
    const std::jthread mapping = size_mask(mask->dark, width * height);
    std::vector<std::uint8_t> row(layout.row_bytes);
    std::vector<std::uint8_t> flags(interlaced ? width : 0);
    if (!_read_rows(r, layout, width, height, interlaced, row.data(), flags.data(), mask->dark.data())) return nullptr;
    return mask;
}

}  // namespace lumeva
