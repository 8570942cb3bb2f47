// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_object.h"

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
    // The leading 8 digits of a version-4 UUID are plain random bits. The system's
    // source seeds one generator per thread: asking it for every id would cost a
    // system call each, which a layout of a million objects feels.
    thread_local std::mt19937 engine = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937(seed);
    }();
    const std::uint32_t bits = static_cast<std::uint32_t>(engine());
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string id(8, '0');
    for (int i = 7, v = 0; i >= 0; --i, v += 4) id[static_cast<std::size_t>(i)] = DIGITS[(bits >> v) & 0xF];
    return id;
}

}  // namespace lumeva
