// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/code_reader.h"

#include <zbar.h>

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva {

// The decoder's functions the check calls: linked into the program, or looked
// up in the library loaded at run time.
struct ZbarApi {
    decltype(&zbar::zbar_image_scanner_create) image_scanner_create;
    decltype(&zbar::zbar_image_scanner_destroy) image_scanner_destroy;
    decltype(&zbar::zbar_image_scanner_set_config) image_scanner_set_config;
    decltype(&zbar::zbar_image_create) image_create;
    decltype(&zbar::zbar_image_destroy) image_destroy;
    decltype(&zbar::zbar_image_set_format) image_set_format;
    decltype(&zbar::zbar_image_set_size) image_set_size;
    decltype(&zbar::zbar_image_set_data) image_set_data;
    decltype(&zbar::zbar_scan_image) scan_image;
    decltype(&zbar::zbar_image_first_symbol) image_first_symbol;
    decltype(&zbar::zbar_symbol_next) symbol_next;
    decltype(&zbar::zbar_symbol_get_type) symbol_get_type;
    decltype(&zbar::zbar_symbol_get_data) symbol_get_data;
    decltype(&zbar::zbar_symbol_get_data_length) symbol_get_data_length;
};

// read_codes through the given functions.
std::vector<std::string> scan_codes(const ZbarApi& api, const std::vector<std::uint8_t>& grey, int width, int height,
                                    CodeKind kind);

}  // namespace lumeva
