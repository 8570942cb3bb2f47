// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace lumeva {

// A QR Code symbol: modules × modules, row-major, 1 for a dark module; no quiet
// zone.
struct QrSymbol {
    int modules = 0;
    std::vector<std::uint8_t> dark;
};

// The most bytes any content can have that a version 40 symbol at level M
// holds: 5596 digits in numeric mode, the densest per byte (alphanumeric holds
// 3391, 8-bit 2331).
inline constexpr std::size_t QR_MAX_CONTENT_BYTES = 5596;

// LumevaError ("zu lang") for a content longer than QR_MAX_CONTENT_BYTES, before
// any encoding work.
void check_qr_length(std::string_view data);

// True when the program was built with the QR encoder.
bool qr_encoder_available();

// The symbol of the UTF-8 bytes at error correction level M in the smallest
// version that holds them (the encoder picks the modes). LumevaError with a
// German message when no version up to 40 holds them or the encoder is missing.
std::shared_ptr<const QrSymbol> encode_qr(std::string_view data);

// encode_qr through a small cache of the most recent symbols (see
// render/recent_symbols.h): a drag re-renders the same contents on every motion,
// and long contents take milliseconds to encode. The symbol is the same either
// way. Both may be used from several threads at once; the cache has a lock of
// its own.
std::shared_ptr<const QrSymbol> cached_qr_symbol(std::string_view data);

}  // namespace lumeva
