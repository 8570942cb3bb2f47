// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/zbar_scan.h"

#include <memory>

// zbar.h puts its C interface into namespace zbar when compiled as C++.
using namespace zbar;

namespace lumeva {

namespace {

zbar_symbol_type_t _zbar_type(CodeKind kind)
{
    switch (kind) {
    case CodeKind::QR: return ZBAR_QRCODE;
    case CodeKind::CODE39: return ZBAR_CODE39;
    case CodeKind::EAN13: return ZBAR_EAN13;
    case CodeKind::EAN8: return ZBAR_EAN8;
    case CodeKind::ITF: return ZBAR_I25;
    case CodeKind::CODE128: break;
    }
    return ZBAR_CODE128;
}

}  // namespace

std::vector<std::string> scan_codes(const ZbarApi& api, const std::vector<std::uint8_t>& grey, int width, int height,
                                    CodeKind kind)
{
    std::vector<std::string> found;
    if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return found;
    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(api.image_scanner_create(),
                                                                                 api.image_scanner_destroy);
    if (!scanner) return found;
    // Only the symbology drawn: another one never passes for it.
    const zbar_symbol_type_t type = _zbar_type(kind);
    api.image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    api.image_scanner_set_config(scanner.get(), type, ZBAR_CFG_ENABLE, 1);
    // QR bytes as encoded; without this ZBar re-encodes UTF-8 as if it were Shift-JIS.
    if (kind == CodeKind::QR) api.image_scanner_set_config(scanner.get(), type, ZBAR_CFG_BINARY, 1);
    // Short ITF symbols are legal content: no minimum length beyond the symbology's.
    if (kind == CodeKind::ITF) api.image_scanner_set_config(scanner.get(), type, ZBAR_CFG_MIN_LEN, 2);
    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> image(api.image_create(), api.image_destroy);
    if (!image) return found;
    api.image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    api.image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    api.image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    if (api.scan_image(scanner.get(), image.get()) <= 0) return found;
    for (const zbar_symbol_t* s = api.image_first_symbol(image.get()); s; s = api.symbol_next(s)) {
        if (api.symbol_get_type(s) != type) continue;
        const char* data = api.symbol_get_data(s);
        found.emplace_back(data ? std::string(data, api.symbol_get_data_length(s)) : std::string());
    }
    return found;
}

}  // namespace lumeva
