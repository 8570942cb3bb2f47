#include "check/code_reader.h"

#ifdef LUMEVA_CHECK_HAVE_ZBAR
#include <zbar.h>

#include <memory>

// zbar.h puts its C interface into namespace zbar when compiled as C++.
using namespace zbar;
#endif

namespace lumeva {

bool code_decoder_available()
{
#ifdef LUMEVA_CHECK_HAVE_ZBAR
    return true;
#else
    return false;
#endif
}

#ifdef LUMEVA_CHECK_HAVE_ZBAR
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
#endif

std::vector<std::string> read_codes(const std::vector<std::uint8_t>& grey, int width, int height, CodeKind kind)
{
    std::vector<std::string> found;
#ifdef LUMEVA_CHECK_HAVE_ZBAR
    if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return found;
    std::unique_ptr<zbar_image_scanner_t, void (*)(zbar_image_scanner_t*)> scanner(zbar_image_scanner_create(),
                                                                                 zbar_image_scanner_destroy);
    if (!scanner) return found;
    // Only the symbology drawn: another one never passes for it.
    const zbar_symbol_type_t type = _zbar_type(kind);
    zbar_image_scanner_set_config(scanner.get(), ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner.get(), type, ZBAR_CFG_ENABLE, 1);
    // QR bytes as encoded; without this ZBar re-encodes UTF-8 as if it were Shift-JIS.
    if (kind == CodeKind::QR) zbar_image_scanner_set_config(scanner.get(), type, ZBAR_CFG_BINARY, 1);
    // Short ITF symbols are legal content: no minimum length beyond the symbology's.
    if (kind == CodeKind::ITF) zbar_image_scanner_set_config(scanner.get(), type, ZBAR_CFG_MIN_LEN, 2);
    std::unique_ptr<zbar_image_t, void (*)(zbar_image_t*)> image(zbar_image_create(), zbar_image_destroy);
    if (!image) return found;
    zbar_image_set_format(image.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image.get(), static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image.get(), grey.data(), grey.size(), nullptr);
    if (zbar_scan_image(scanner.get(), image.get()) <= 0) return found;
    for (const zbar_symbol_t* s = zbar_image_first_symbol(image.get()); s; s = zbar_symbol_next(s)) {
        if (zbar_symbol_get_type(s) != type) continue;
        const char* data = zbar_symbol_get_data(s);
        found.emplace_back(data ? std::string(data, zbar_symbol_get_data_length(s)) : std::string());
    }
#else
    (void)grey;
    (void)width;
    (void)height;
    (void)kind;
#endif
    return found;
}

}  // namespace lumeva
