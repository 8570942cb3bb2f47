// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/code_reader.h"

#ifdef LUMEVA_CHECK_HAVE_ZBAR
#include "check/zbar_scan.h"
#endif

namespace lumeva {

// Answers the decoder interface with ZBar functions linked at build time, or, without
// LUMEVA_CHECK_HAVE_ZBAR, with stubs that report no decoder and find nothing. The check asks for
// the decoder before it reads, so an empty result there means an undecodable code, not a missing
// library.
bool code_decoder_available()
{
#ifdef LUMEVA_CHECK_HAVE_ZBAR
    return true;
#else
    return false;
#endif
}

std::vector<std::string> read_codes(const std::vector<std::uint8_t>& grey, int width, int height, CodeKind kind)
{
#ifdef LUMEVA_CHECK_HAVE_ZBAR
    using namespace zbar;
    // The entries are positional, so their order has to follow the members of ZbarApi.
    static const ZbarApi api{
        zbar_image_scanner_create, zbar_image_scanner_destroy, zbar_image_scanner_set_config,
        zbar_image_create,         zbar_image_destroy,         zbar_image_set_format,
        zbar_image_set_size,       zbar_image_set_data,        zbar_scan_image,
        zbar_image_first_symbol,   zbar_symbol_next,           zbar_symbol_get_type,
        zbar_symbol_get_data,      zbar_symbol_get_data_length,
    };
    return scan_codes(api, grey, width, height, kind);
#else
    (void)grey;
    (void)width;
    (void)height;
    (void)kind;
    return {};
#endif
}

}  // namespace lumeva
