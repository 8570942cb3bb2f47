// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

enum class Symbology { CODE128, CODE39, EAN13, EAN8, ITF };

// A linear symbol: one entry per module, 1 for a bar module; and the full code
// the encoder reports (with the check digit for EAN-13 and EAN-8), possibly empty.
struct BarcodeSymbol {
    std::vector<std::uint8_t> modules;
    std::string full_text;
};

// True when the program was built with the barcode encoder.
bool barcode_encoder_available();

// Encodes data (UTF-8): Code 128 over Latin-1, Code 39 without its check
// character, EAN-13 from 12 digits, EAN-8 from 7, ITF from an even count of
// digits without a check digit. LumevaError with a German message when the
// encoder refuses the data or is missing. May run in several threads at once
// (each call has an encoder symbol of its own).
std::shared_ptr<const BarcodeSymbol> encode_barcode(Symbology symbology, std::string_view data);

// encode_barcode through a small cache of the most recent symbols by type and
// data: every draw of an unchanged barcode (each drag motion, the preview, the
// verdict line, a send) gets the symbol made once. The symbol is the same either
// way; a refusal is not kept. May be used from several threads at once; the
// cache has a lock of its own.
std::shared_ptr<const BarcodeSymbol> cached_barcode_symbol(Symbology symbology, std::string_view data);

// How many symbols encode_barcode has made in this process (for tests).
std::uint64_t _barcode_encodings();

}  // namespace lumeva
