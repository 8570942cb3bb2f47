// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_object.h"

#include <cstdio>
#include <random>

namespace lumeva {

std::string_view kind_word(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::text: return "text";
    case ObjectKind::image: return "image";
    case ObjectKind::rect: return "rect";
    case ObjectKind::qr: return "qr";
    case ObjectKind::barcode: return "barcode";
    }
    return "text";  // not reached: every kind is handled above
}

std::optional<ObjectKind> parse_kind_word(std::string_view word)
{
    for (const ObjectKind kind : ALL_OBJECT_KINDS) {
        if (kind_word(kind) == word) return kind;
    }
    return std::nullopt;
}

Offset render_offset(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::qr: return {2, -2};
    case ObjectKind::barcode: return {0, 2};
    case ObjectKind::text:
    case ObjectKind::image:
    case ObjectKind::rect: return {0, 0};
    }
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
