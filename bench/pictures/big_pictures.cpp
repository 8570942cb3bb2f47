// SPDX-License-Identifier: GPL-3.0-or-later
#include "big_pictures.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>
#include <png.h>

namespace lumeva::bench {

namespace {

// Makes large PNG and JPEG pictures in memory and decodes such files with the bare libraries, as a
// floor for other decoders. Pixels are computed from their position, one row at a time, so the raw
// picture is never held whole; a row goes to the encoder, which appends to a growing buffer. The
// decoders likewise reuse one row and return its first byte as a result. Fatal libpng errors jump
// back to the setjmp and become exceptions, while libjpeg's standard handler ends the process.
std::uint8_t _sample(int x, int y, int c)
{
    // The shift binds tighter than the mask, so the XOR term stays within 0 to 15. For x = 70, y =
    // 50, c = 0 the sum is 10 + 10 + 13 + 0 = 33. Sums above 255 wrap, which puts hard edges into
    // the gradient.
    return static_cast<std::uint8_t>((x / (7 + c) + y / (5 + 2 * c) + ((x ^ y) >> (2 + c) & 15) + c * 60) & 0xFF);
}

// A few levels of noise from a hash of the position.
int _grain(int x, int y, int c)
{
    // Unsigned arithmetic makes the multiplications wrap by definition; in int they would
    // overflow.
    std::uint32_t v = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u ^
                      static_cast<std::uint32_t>(c) * 0xC2B2AE3Du;
    v ^= v >> 15;
    v *= 0x2C1B3C6Du;
    v ^= v >> 12;
    // The remainder 0 to 8 becomes -4 to 4.
    return static_cast<int>(v % 9) - 4;
}

// The row must already hold w * components bytes. Clamping matters for grain: 254 + 4 stays at 255
// instead of wrapping to 2.
void _fill_row(std::vector<std::uint8_t>& row, int w, int y, int components, bool grainy = false)
{
    for (int x = 0; x < w; ++x)
        for (int c = 0; c < components; ++c) {
            const int v = _sample(x, y, c) + (grainy ? _grain(x, y, c) : 0);
            row[static_cast<std::size_t>(x) * components + c] = static_cast<std::uint8_t>(std::clamp(v, 0, 255));
        }
}

// libpng's write callback; the I/O pointer is the output vector given to png_set_write_fn.
void _append(png_structp png, png_bytep data, std::size_t n)
{
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + n);
}
// Has nothing to do for a vector, but must exist: given a null flush function, libpng would use
// its default, which treats the I/O pointer as a FILE.
void _flush(png_structp) {}

}  // namespace

std::vector<std::uint8_t> big_png(int w, int h, bool interlaced)
{
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("PNG not written");
    png_set_write_fn(png, &out, _append, _flush);
    // Level 1 favours speed over size, which counts at 100 megapixels.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Adam7 takes seven passes. With interlace handling on, each pass is given every full row and
    // libpng picks out the pixels it needs, hence the complete loop over y per pass.
    const int passes = interlaced ? png_set_interlace_handling(png) : 1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * 3);
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < h; ++y) {
            _fill_row(row, w, y, 3);
            png_write_row(png, row.data());
        }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> big_jpeg(int w, int h, int components, bool progressive, bool grainy)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr err{};
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    // Starting from null lets libjpeg allocate the buffer and enlarge it as needed. Pointer and
    // size are final only after jpeg_finish_compress, and the caller frees the memory.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = components;
    c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Needs the input colour space set first, and resets the parameters, so quality and
    // progression have to follow it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 90, TRUE);
    if (progressive) jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(w) * components);
    while (c.next_scanline < c.image_height) {
        _fill_row(row, w, static_cast<int>(c.next_scanline), components, grainy);
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

int jpeg_library_floor(const std::vector<std::uint8_t>& bytes)
{
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // Has to come after the header is read and before decompression starts. Other component counts
    // keep the library's choice, so a grey picture stays at one byte per pixel.
    if (info.num_components == 3) info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // output_width and output_components are filled in by jpeg_start_decompress.
    std::vector<JSAMPLE> row(static_cast<std::size_t>(info.output_width) * info.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, rows, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return row[0];
}

namespace {

// A read position in borrowed bytes, which must outlive the decoding. at never passes the end.
struct _Source {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at;
};

void _read(png_structp png, png_bytep out, std::size_t n)
{
    auto* s = static_cast<_Source*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids overflow in at + n. With 10 bytes left and 20 wanted,
    // png_error leaves the function before anything is copied.
    if (s->bytes->size() - s->at < n) png_error(png, "cut short");
    std::copy_n(s->bytes->data() + s->at, n, out);
    s->at += n;
}

}  // namespace

int png_library_floor(const std::vector<std::uint8_t>& bytes)
{
    _Source source{&bytes, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("PNG not read");
    png_set_read_fn(png, &source, _read);
    png_read_info(png, info);
    std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
    // Interlace handling stays off here, so libpng delivers the reduced rows of each pass and the
    // loop must count them itself. At 10000 rows, pass 0 has 1250 and pass 6 has 5000. The
    // full-width row buffer is large enough for all passes.
    const int passes = png_get_interlace_type(png, info) == PNG_INTERLACE_NONE ? 1 : 7;
    const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
    for (int pass = 0; pass < passes; ++pass) {
        const png_uint_32 rows = passes == 1 ? h : PNG_PASS_ROWS(h, pass);
        // A pass without rows or columns has no data in the file; at width 4, pass 1 is empty
        // because it starts at column 4. Reading for it would take rows from the next pass.
        if (passes > 1 && (rows == 0 || PNG_PASS_COLS(w, pass) == 0)) continue;
        for (png_uint_32 y = 0; y < rows; ++y) png_read_row(png, row.data(), nullptr);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return row[0];
}

}  // namespace lumeva::bench
