// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/qr_encoder.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/recent_symbols.h"

#include <cerrno>
#include <string>

#ifdef LUMEVA_HAVE_QRENCODE
#include <qrencode.h>
#endif

namespace lumeva {

// Turns content into a square of QR modules with libqrencode, when the build has it; without it,
// encoding throws. Both the encoder and its cached variant check the length first, and the cached
// one encodes through a small store of symbols shared by its callers.
bool qr_encoder_available()
{
#ifdef LUMEVA_HAVE_QRENCODE
    return true;
#else
    return false;
#endif
}

namespace {

[[noreturn]] void _refuse_too_long(std::size_t bytes)
{
    throw LumevaError(fill_text(tr_text("QrCode", "Der QR-Code-Inhalt ist zu lang: %1 Byte passen in keine QR-Code-Version "
                                                  "(höchstens Version 40, Fehlerkorrektur M)."),
                                {std::to_string(bytes)}));
}

}  // namespace

void check_qr_length(std::string_view data)
{
    if (data.size() > QR_MAX_CONTENT_BYTES) _refuse_too_long(data.size());
}

std::shared_ptr<const QrSymbol> encode_qr(std::string_view data)
{
#ifdef LUMEVA_HAVE_QRENCODE
    check_qr_length(data);
    // A string_view need not end in NUL, which the string interface relies on; the copy does.
    const std::string text(data);
    // Cleared so that a leftover ERANGE from an earlier call is not taken for content that is too
    // long.
    errno = 0;
    // The string interface picks the modes but stops at a NUL byte; data holding
    // one is encoded as bytes throughout.
    QRcode* code = text.find('\0') == std::string::npos
        ? QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1)
        : QRcode_encodeData(static_cast<int>(text.size()), reinterpret_cast<const unsigned char*>(text.data()), 0,
                            QR_ECLEVEL_M);
    if (!code) {
        if (errno == ERANGE) _refuse_too_long(data.size());
        throw LumevaError(tr_text("QrCode", "Der QR-Code konnte nicht erzeugt werden."));
    }
    auto symbol = std::make_shared<QrSymbol>();
    symbol->modules = code->width;
    const std::size_t n = static_cast<std::size_t>(code->width) * code->width;
    symbol->dark.resize(n);
    // Only the lowest bit of a module's byte tells dark from light; the others describe its role
    // in the symbol and are dropped.
    for (std::size_t i = 0; i < n; ++i) symbol->dark[i] = code->data[i] & 1;
    QRcode_free(code);
    return symbol;
#else
    (void)data;
    throw LumevaError(tr_text("QrCode", "Der QR-Code-Encoder ist nicht installiert."));
#endif
}

std::shared_ptr<const QrSymbol> cached_qr_symbol(std::string_view data)
{
    static RecentSymbols<QrSymbol> symbols(32);
    // Checked before the lookup, so content that is too long throws before a key is built.
    check_qr_length(data);
    return symbols.get(std::string(data), [data] { return encode_qr(data); });
}

}  // namespace lumeva
