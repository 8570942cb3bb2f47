// SPDX-License-Identifier: GPL-3.0-or-later
#include "zbar_reader.h"

#include "render/layer_ops.h"

#include <zbar.h>

#include <memory>

using namespace zbar;

namespace lumeva::testing {

// Turns a colour picture into the list of codes ZBar recognises in it. The picture is copied as
// 8-bit grey into a larger white buffer, which is lent to a ZBar image, and the symbols found are
// copied out as strings. The layer overload paints onto white first and then takes the same path.
std::vector<ZbarSymbol> zbar_read(const RgbImage& picture)
{
    // Room for the quiet zones the scanner wants beyond our 1-module margin.
    constexpr int border = 24;
    const int w = picture.width + 2 * border;
    const int h = picture.height + 2 * border;
    std::vector<unsigned char> grey(static_cast<std::size_t>(w) * h, 255);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = picture.pixel(x, y);
            // The weights add up to 1000 and the 500 rounds to nearest, so white stays 255 and
            // pure red gives 76745 / 1000 = 76.
            grey[static_cast<std::size_t>(y + border) * w + x + border] =
                static_cast<unsigned char>((p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000);
        }
    }
    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(zbar_image_scanner_create(),
                                                                                 zbar_image_scanner_destroy);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> image(zbar_image_create(), zbar_image_destroy);
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    // ZBar keeps this pointer without copying, and the null handler leaves freeing to the vector,
    // so grey must outlive the image.
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    std::vector<ZbarSymbol> out;
    // Negative means an error and zero no symbol; both give an empty list.
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return out;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image.get()); s; s = zbar_symbol_next(s)) {
        // The explicit length keeps zero bytes inside binary data.
        out.push_back({zbar_get_symbol_name(zbar_symbol_get_type(s)),
                       std::string(zbar_symbol_get_data(s), zbar_symbol_get_data_length(s))});
    }
    return out;
}

std::vector<ZbarSymbol> zbar_read(const Layer& layer)
{
    RgbImage picture(layer.width(), layer.height(), 255);
    composite_over(picture, layer, 0, 0);
    return zbar_read(picture);
}

}  // namespace lumeva::testing
