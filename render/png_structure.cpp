// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/png_structure.h"

#include "model/errors.h"
#include "model/translate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace lumeva {

namespace {

constexpr std::size_t SIGNATURE_BYTES = 8;
constexpr std::uint32_t MAX_CHUNK_LENGTH = 0x7FFFFFFFu;

std::uint32_t _big_endian(const std::uint8_t* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

[[noreturn]] void _damaged()
{
    throw LumevaError(fill_text(tr_text("Drawing", "die %1-Daten sind beschädigt"), {"PNG"}));
}

// zlib's crc32 takes at most a uInt's worth of bytes a call.
std::uint32_t _crc(const std::uint8_t* data, std::size_t size)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    while (size > 0) {
        const std::size_t part = std::min<std::size_t>(size, std::numeric_limits<uInt>::max());
        crc = ::crc32(crc, data, static_cast<uInt>(part));
        data += part;
        size -= part;
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace

void check_png_structure(const std::uint8_t* data, std::size_t size, PngCheck check)
{
    if (!data || size < SIGNATURE_BYTES) _damaged();
    std::size_t at = SIGNATURE_BYTES;
    bool first = true;
    for (;;) {
        if (size - at < 12) _damaged();
        const std::uint32_t length = _big_endian(data + at);
        if (length > MAX_CHUNK_LENGTH || size - at - 12 < length) _damaged();
        const std::uint8_t* type = data + at + 4;
        if (first && std::memcmp(type, "IHDR", 4) != 0) _damaged();
        first = false;
        // The checksum covers the chunk's type and data. Like the PNG library,
        // a wrong one is an error only in a critical chunk (upper-case first
        // letter); an ancillary chunk with a wrong one is skipped by the decoder.
        // Reading the size needs only the chunks before the image data.
        if (check == PngCheck::Header && std::memcmp(type, "IDAT", 4) == 0) return;
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && _crc(type, 4 + std::size_t(length)) != _big_endian(type + 4 + length)) _damaged();
        if (std::memcmp(type, "IEND", 4) == 0) return;
        at += 12 + std::size_t(length);
    }
}

}  // namespace lumeva
