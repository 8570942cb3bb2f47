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

// True when the program was built with the QR encoder.
bool qr_encoder_available();

// The symbol of the UTF-8 bytes at error correction level M in the smallest
// version that holds them (the encoder picks the modes). LumevaError with a
// German message when no version up to 40 holds them or the encoder is missing.
std::shared_ptr<const QrSymbol> encode_qr(std::string_view data);

}  // namespace lumeva
