// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/barcode_encoder.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/recent_symbols.h"

#include <atomic>
#include <climits>

#ifdef LUMEVA_HAVE_ZINT
#include <zint.h>
#endif

namespace lumeva {

// Turns text into the bar modules of a linear barcode with the zint library, or refuses with a
// LumevaError when the program was built without it. cached_barcode_symbol calls encode_barcode
// for symbols it does not hold; that call creates a zint symbol, copies modules and text out of it
// and deletes it again. Threads share only the call counter, which is atomic, and the symbol
// cache.
bool barcode_encoder_available()
{
#ifdef LUMEVA_HAVE_ZINT
    return true;
#else
    return false;
#endif
}

#ifdef LUMEVA_HAVE_ZINT
namespace {

// Both EAN types map to one zint type, which tells them apart by the number of digits. Code 128
// leaves the switch for the return below it, so the function has a result for any value.
int _zint_symbology(Symbology s)
{
    switch (s) {
    case Symbology::CODE39: return BARCODE_CODE39;
    case Symbology::EAN13:
    case Symbology::EAN8: return BARCODE_EANX;
    case Symbology::ITF: return BARCODE_C25INTER;
    case Symbology::CODE128: break;
    }
    return BARCODE_CODE128;
}

// The reason for the encoder's error code, followed by the encoder's own
// detail text in parentheses when it gives one.
std::string _refusal_message(int error, const char* detail)
{
    // A null and an empty detail are treated alike: they pick the message without %1, so no empty
    // parentheses appear.
    const bool with = detail && *detail;
    const std::string_view d = with ? std::string_view(detail) : std::string_view();
    switch (error) {
    case ZINT_ERROR_TOO_LONG:
        return with ? fill_text(tr_text("Barcode", "Der Barcode-Inhalt ist für diesen Barcode-Typ zu lang (%1)."), {d})
                    : tr_text("Barcode", "Der Barcode-Inhalt ist für diesen Barcode-Typ zu lang.");
    case ZINT_ERROR_INVALID_DATA:
        return with ? fill_text(tr_text("Barcode", "Der Barcode-Inhalt enthält Zeichen, die dieser Barcode-Typ nicht "
                                                   "darstellen kann (%1)."),
                                {d})
                    : tr_text("Barcode", "Der Barcode-Inhalt enthält Zeichen, die dieser Barcode-Typ nicht darstellen kann.");
    case ZINT_ERROR_INVALID_CHECK:
        return with ? fill_text(tr_text("Barcode", "Die Prüfziffer des Barcode-Inhalts ist falsch (%1)."), {d})
                    : tr_text("Barcode", "Die Prüfziffer des Barcode-Inhalts ist falsch.");
    default:
        return with ? fill_text(tr_text("Barcode", "Der Barcode konnte nicht erzeugt werden (%1)."), {d})
                    : tr_text("Barcode", "Der Barcode konnte nicht erzeugt werden.");
    }
}

}  // namespace
#endif

namespace {
std::atomic<std::uint64_t> g_encodings{0};
}  // namespace

std::uint64_t _barcode_encodings()
{
    return g_encodings.load();
}

std::shared_ptr<const BarcodeSymbol> encode_barcode(Symbology symbology, std::string_view data)
{
#ifdef LUMEVA_HAVE_ZINT
    // Counts calls that reach the encoder code, including those refused below.
    ++g_encodings;
    // zint takes the length as an int, which a larger size would not fit. Thrown before the zint
    // symbol exists, so there is nothing to delete.
    if (data.size() > static_cast<std::size_t>(INT_MAX)) throw LumevaError(_refusal_message(ZINT_ERROR_TOO_LONG, ""));
    zint_symbol* z = ZBarcode_Create();
    if (!z) throw LumevaError(tr_text("Barcode", "Der Barcode konnte nicht erzeugt werden (kein Speicher)."));
    z->symbology = _zint_symbology(symbology);
    z->show_hrt = 0;
    z->option_2 = 0;  // Code 39 and ITF: no check character
    // Code 128 carries Latin-1; the UTF-8 text is converted, anything beyond refused.
    z->input_mode = (symbology == Symbology::CODE128) ? UNICODE_MODE : DATA_MODE;
    const int error = ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    // Codes below ZINT_ERROR are warnings, and the symbol is still used.
    if (error >= ZINT_ERROR) {
        // Built before the delete, because errtxt lives inside the zint symbol.
        const std::string message = _refusal_message(error, z->errtxt);
        ZBarcode_Delete(z);
        throw LumevaError(message);
    }
    auto symbol = std::make_shared<BarcodeSymbol>();
    // width is the number of modules. Module 10, for example, is read below from byte 1 (10 >> 3),
    // bit 2 (10 & 7).
    symbol->modules.resize(static_cast<std::size_t>(z->width));
    // Row 0 of the module matrix, one bit per module, least significant first.
    for (int x = 0; x < z->width; ++x) symbol->modules[static_cast<std::size_t>(x)] = (z->encoded_data[0][x >> 3] >> (x & 7)) & 1;
    // Copied into a string of its own, as z and its text are gone after the delete.
    symbol->full_text = reinterpret_cast<const char*>(z->text);
    ZBarcode_Delete(z);
    return symbol;
#else
    (void)symbology;
    (void)data;
    throw LumevaError(tr_text("Barcode", "Der Barcode-Encoder ist nicht installiert."));
#endif
}

std::shared_ptr<const BarcodeSymbol> cached_barcode_symbol(Symbology symbology, std::string_view data)
{
    static RecentSymbols<BarcodeSymbol> symbols(32);
    // The type is the first byte of the key, so the same digits as Code 128 and as ITF are kept as
    // two symbols.
    std::string key(1, static_cast<char>(symbology));
    key += data;
    return symbols.get(key, [symbology, data] { return encode_barcode(symbology, data); });
}

}  // namespace lumeva
