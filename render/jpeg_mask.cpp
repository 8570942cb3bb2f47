// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/jpeg_mask.h"

#include "render/dark_rows.h"
#include "render/mask_memory.h"
#include "render/layer.h"
#include "render/picture_format.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace lumeva {

namespace {

// Rows decoded per call into the library.
constexpr int ROW_BATCH = 16;
// Ceiling on the library's own working memory (coefficients of a JPEG in
// several scans, 2 bytes a sample, come to 240 MB at 40 MP with full colour).
constexpr long LIBRARY_MEMORY = 320L * 1024 * 1024;

struct _ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

[[noreturn]] void _fail(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<_ErrorManager*>(info->err)->jump, 1);
}

// Warnings about damaged data are not printed; the decoder carries on as the
// general one does.
void _quiet(j_common_ptr) {}

// The decompressor with its error manager; destroyed on every way out.
struct _Decompressor {
    jpeg_decompress_struct info{};
    _ErrorManager errors{};

    _Decompressor()
    {
        info.err = jpeg_std_error(&errors.base);
        errors.base.error_exit = _fail;
        errors.base.output_message = _quiet;
        jpeg_create_decompress(&info);
    }
    ~_Decompressor() { jpeg_destroy_decompress(&info); }
    _Decompressor(const _Decompressor&) = delete;
    _Decompressor& operator=(const _Decompressor&) = delete;
};

// The two functions holding setjmp own no objects with destructors, so a jump
// out of the library skips nothing.
bool _read_header(_Decompressor& d, const std::uint8_t* data, std::size_t size)
{
    if (setjmp(d.errors.jump)) return false;
    jpeg_mem_src(&d.info, data, static_cast<unsigned long>(size));
    return jpeg_read_header(&d.info, TRUE) == JPEG_HEADER_OK;
}

bool _read_rows(_Decompressor& d, std::uint8_t* rows, std::uint8_t* dark)
{
    if (setjmp(d.errors.jump)) return false;
    jpeg_start_decompress(&d.info);
    const std::size_t width = d.info.output_width;
    const std::size_t stride = width * static_cast<std::size_t>(d.info.output_components);
    const bool grey = d.info.output_components == 1;
    JSAMPROW pointers[ROW_BATCH];
    for (int i = 0; i < ROW_BATCH; ++i) pointers[i] = rows + static_cast<std::size_t>(i) * stride;
    while (d.info.output_scanline < d.info.output_height) {
        const std::size_t first = d.info.output_scanline;
        const JDIMENSION got = jpeg_read_scanlines(&d.info, pointers, ROW_BATCH);
        const std::size_t n = static_cast<std::size_t>(got) * width;
        if (grey) dark_rows_grey(rows, dark + first * width, n);
        else dark_rows_rgbx(rows, dark + first * width, n);
    }
    jpeg_finish_decompress(&d.info);
    return true;
}

}  // namespace

JpegMask decode_jpeg_mask(const std::uint8_t* data, std::size_t size)
{
    _Decompressor d;
    if (!_read_header(d, data, size)) return {true, nullptr};

    const J_COLOR_SPACE space = d.info.jpeg_color_space;
    if (space == JCS_GRAYSCALE && d.info.num_components == 1) d.info.out_color_space = JCS_GRAYSCALE;
    else if ((space == JCS_YCbCr || space == JCS_RGB) && d.info.num_components == 3) d.info.out_color_space = JCS_EXT_RGBX;
    else return {false, nullptr};

    const bool several_scans = jpeg_has_multiple_scans(&d.info);
    check_picture_pixels(d.info.image_width, d.info.image_height, several_scans ? MAX_LAYER_PIXELS : MAX_PICTURE_PIXELS,
                         several_scans);
    d.info.mem->max_memory_to_use = LIBRARY_MEMORY;

    const std::size_t width = d.info.image_width;
    auto mask = std::make_shared<PictureMask>();
    mask->width = static_cast<int>(d.info.image_width);
    mask->height = static_cast<int>(d.info.image_height);
    const std::jthread mapping = size_mask(mask->dark, width * d.info.image_height);
    std::vector<std::uint8_t> rows(width * (d.info.out_color_space == JCS_GRAYSCALE ? 1 : 4) * ROW_BATCH);
    if (!_read_rows(d, rows.data(), mask->dark.data())) return {true, nullptr};
    return {true, std::move(mask)};
}

}  // namespace lumeva
