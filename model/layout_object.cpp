#include "model/layout_object.h"

#include <cstdio>
#include <random>

namespace lumeva {

bool ObjectType::is_known(std::string_view type)
{
    return type == TEXT || type == IMAGE || type == RECT || type == QR || type == BARCODE;
}

Offset render_offset(std::string_view type)
{
    if (type == ObjectType::QR) return {2, -2};
    if (type == ObjectType::BARCODE) return {0, 2};
    return {0, 0};
}

std::string new_id()
{
    // The leading 8 digits of a version-4 UUID are plain random bits.
    static std::random_device device;
    const std::uint32_t bits = device();
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(bits));
    return buf;
}

}  // namespace lumeva
