// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/jpeg_mask.h"

#include "render/dark_rows.h"
#include "render/jpeg_coefficients.h"
#include "render/mask_memory.h"
#include "render/layer.h"
#include "render/picture_format.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace lumeva {

namespace {

// Rows decoded per call into the library.
constexpr int ROW_BATCH = 16;
// Ceiling on the library's own working memory (coefficients of a JPEG in
// several scans, 2 bytes a sample, come to 240 MB at 40 MP with full colour).
constexpr long LIBRARY_MEMORY = 320L * 1024 * 1024;
// Beyond MAX_LAYER_PIXELS the coefficients of a JPEG in several scans are kept
// packed: they and the mask (one byte a pixel, written as they go) within one
// and a half bytes a pixel, less what the library's rows and ours take.
constexpr std::size_t PACKED_RESERVE = std::size_t(12) << 20;
constexpr std::size_t PACKED_RESERVE_PER_COLUMN = 160;

std::size_t _packed_budget(std::size_t width, std::size_t height)
{
    const std::size_t all = width * height * 3 / 2;
    const std::size_t reserve = PACKED_RESERVE + PACKED_RESERVE_PER_COLUMN * width;
    return all > reserve ? all - reserve : 0;
}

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

bool _start(_Decompressor& d)
{
    if (setjmp(d.errors.jump)) return false;
    jpeg_start_decompress(&d.info);
    return true;
}

bool _read_rows(_Decompressor& d, std::uint8_t* rows, std::uint8_t* dark)
{
    if (setjmp(d.errors.jump)) return false;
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

namespace {

JpegMask _decode(const std::uint8_t* data, std::size_t size, bool always_packed, std::optional<std::size_t> budget)
{
    _Decompressor d;
    if (!_read_header(d, data, size)) return {true, nullptr};

    const J_COLOR_SPACE space = d.info.jpeg_color_space;
    if (space == JCS_GRAYSCALE && d.info.num_components == 1) d.info.out_color_space = JCS_GRAYSCALE;
    else if ((space == JCS_YCbCr || space == JCS_RGB) && d.info.num_components == 3) d.info.out_color_space = JCS_EXT_RGBX;
    else return {false, nullptr};

    const std::size_t width = d.info.image_width, height = d.info.image_height;
    check_picture_pixels(d.info.image_width, d.info.image_height, MAX_PICTURE_PIXELS);
    const bool several_scans = jpeg_has_multiple_scans(&d.info);
    std::optional<PackedCoefficients> packed;
    if (several_scans && (always_packed || std::int64_t(width * height) > MAX_LAYER_PIXELS))
        packed.emplace(&d.info, budget.value_or(_packed_budget(width, height)), width);
    else d.info.mem->max_memory_to_use = LIBRARY_MEMORY;
    // Coefficients that do not pack small enough: refused as before.
    const auto refuse_unpacked = [&] {
        if (packed && packed->over_budget())
            refuse_picture_pixels(std::int64_t(width), std::int64_t(height), MAX_LAYER_PIXELS, true);
    };

    // A JPEG in several scans is read whole here, before its mask is sized.
    if (!_start(d)) {
        refuse_unpacked();
        return {true, nullptr};
    }
    auto mask = std::make_shared<PictureMask>();
    mask->width = static_cast<int>(width);
    mask->height = static_cast<int>(height);
    // With packed coefficients the mask's pages are mapped by its writes, as
    // the packed rows above them go.
    const std::jthread mapping = size_mask(mask->dark, width * height, !packed);
    std::vector<std::uint8_t> rows(width * (d.info.out_color_space == JCS_GRAYSCALE ? 1 : 4) * ROW_BATCH);
    if (!_read_rows(d, rows.data(), mask->dark.data())) {
        refuse_unpacked();
        return {true, nullptr};
    }
    return {true, std::move(mask)};
}

}  // namespace

JpegMask decode_jpeg_mask(const std::uint8_t* data, std::size_t size) { return _decode(data, size, false, {}); }

JpegMask decode_jpeg_mask_packed(const std::uint8_t* data, std::size_t size, std::size_t budget)
{
    return _decode(data, size, true, budget);
}

}  // namespace lumeva
