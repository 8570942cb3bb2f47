// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/code_reader.h"

#include "check/zbar_scan.h"
#include "model/library_symbols.h"

#include <dlfcn.h>

#include <optional>

// The decoder looked up when the first code is checked, so that a program can
// start without the library; without it every code counts as not checked.
namespace lumeva {

namespace {

std::optional<ZbarApi> _load()
{
    void* handle = ::dlopen(LUMEVA_ZBAR_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    // Kept loaded for the program's life: the functions stay in use.
    ZbarApi api{};
    const bool all = look_up_symbol(handle, "zbar_image_scanner_create", api.image_scanner_create) &&
                     look_up_symbol(handle, "zbar_image_scanner_destroy", api.image_scanner_destroy) &&
                     look_up_symbol(handle, "zbar_image_scanner_set_config", api.image_scanner_set_config) &&
                     look_up_symbol(handle, "zbar_image_create", api.image_create) &&
                     look_up_symbol(handle, "zbar_image_destroy", api.image_destroy) &&
                     look_up_symbol(handle, "zbar_image_set_format", api.image_set_format) &&
                     look_up_symbol(handle, "zbar_image_set_size", api.image_set_size) &&
                     look_up_symbol(handle, "zbar_image_set_data", api.image_set_data) &&
                     look_up_symbol(handle, "zbar_scan_image", api.scan_image) &&
                     look_up_symbol(handle, "zbar_image_first_symbol", api.image_first_symbol) &&
                     look_up_symbol(handle, "zbar_symbol_next", api.symbol_next) &&
                     look_up_symbol(handle, "zbar_symbol_get_type", api.symbol_get_type) &&
                     look_up_symbol(handle, "zbar_symbol_get_data", api.symbol_get_data) &&
                     look_up_symbol(handle, "zbar_symbol_get_data_length", api.symbol_get_data_length);
    if (!all) return std::nullopt;
    return api;
}

const std::optional<ZbarApi>& _api()
{
    static const std::optional<ZbarApi> api = _load();
    return api;
}

}  // namespace

bool code_decoder_available()
{
    return _api().has_value();
}

std::vector<std::string> read_codes(const std::vector<std::uint8_t>& grey, int width, int height, CodeKind kind)
{
    if (!_api()) return {};
    return scan_codes(*_api(), grey, width, height, kind);
}

}  // namespace lumeva
