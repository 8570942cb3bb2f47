// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/pcsc_error.h"

#include "model/translate.h"

#include <cstdio>

namespace lumeva {

// Sorts PC/SC result codes into groups and turns them into the messages a user sees. The two
// predicates steer the client: one decides whether a new context is worth a try, the other whether
// the service is missing altogether. pcsc_words picks the wording, pcsc_failure_text adds the
// service's text and the code, and the PcscError constructor uses that result as its message.
bool is_stale_context_code(PcscResult code)
{
    return code == pcsc_code::E_NO_SERVICE || code == pcsc_code::E_SERVICE_STOPPED ||
           code == pcsc_code::E_INVALID_HANDLE || code == pcsc_code::F_COMM_ERROR;
}

// Narrower than is_stale_context_code: an invalid handle or a broken link calls for a new context
// but does not show that the service is down.
bool is_no_service_code(PcscResult code)
{
    return code == pcsc_code::E_NO_SERVICE || code == pcsc_code::E_SERVICE_STOPPED;
}

std::string pcsc_words(PcscResult code)
{
    using namespace pcsc_code;
    switch (code) {
    case E_NO_SMARTCARD: return tr_text("PcscError", "Kein Tag auf dem Reader");
    case W_REMOVED_CARD: return tr_text("PcscError", "Der Tag wurde vom Reader genommen");
    case E_NOT_TRANSACTED: return tr_text("PcscError", "Die Übertragung zum Tag ist fehlgeschlagen");
    case W_UNRESPONSIVE_CARD: return tr_text("PcscError", "Der Tag antwortet nicht");
    case W_UNPOWERED_CARD: return tr_text("PcscError", "Der Tag wird nicht mit Strom versorgt");
    case W_RESET_CARD: return tr_text("PcscError", "Der Tag wurde zurückgesetzt");
    case W_UNSUPPORTED_CARD:
    case E_CARD_UNSUPPORTED: return tr_text("PcscError", "Dieser Tag wird vom Reader nicht unterstützt");
    case E_PROTO_MISMATCH: return tr_text("PcscError", "Reader und Tag finden kein gemeinsames Protokoll");
    case E_READER_UNAVAILABLE: return tr_text("PcscError", "Der Reader ist nicht verfügbar");
    case E_UNKNOWN_READER: return tr_text("PcscError", "Reader nicht gefunden");
    case E_NO_READERS_AVAILABLE: return tr_text("PcscError", "Kein Reader gefunden");
    case E_SHARING_VIOLATION: return tr_text("PcscError", "Der Tag wird gerade von einem anderen Programm benutzt");
    case E_TIMEOUT: return tr_text("PcscError", "Der Reader hat nicht rechtzeitig geantwortet");
    case E_NO_SERVICE:
    case E_SERVICE_STOPPED: return tr_text("PcscError", "Der PC/SC-Dienst läuft nicht (pcscd)");
    case F_COMM_ERROR: return tr_text("PcscError", "Die Verbindung zum PC/SC-Dienst ist unterbrochen");
    case E_INVALID_HANDLE: return tr_text("PcscError", "Die Verbindung zum Tag ist nicht mehr gültig");
    case E_CANCELLED: return tr_text("PcscError", "Abgebrochen");
    case E_NO_MEMORY: return tr_text("PcscError", "Nicht genug Arbeitsspeicher");
    default: return tr_text("PcscError", "Fehler des PC/SC-Dienstes");
    }
}

std::string pcsc_failure_text(PcscResult code, const std::string& service_text, const std::string& words)
{
    // "0x", eight digits and the closing NUL take 11 bytes, so the buffer is large enough for any
    // 32-bit code.
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    std::string detail = service_text;
    while (!detail.empty() && (detail.back() == '.' || detail.back() == ' ')) detail.pop_back();
    // "No smart card inserted." has lost its full stop by now and becomes "No smart card inserted,
    // " before the code. An empty text adds no comma, which leaves just "(0x8010000C)".
    if (!detail.empty()) detail += ", ";
    return (words.empty() ? pcsc_words(code) : words) + " (" + detail + hex + ")";
}

// The code is kept beside the message, so a handler can tell failures apart without reading
// translated text.
PcscError::PcscError(PcscResult code, const std::string& service_text, const std::string& words)
    : LumevaError(pcsc_failure_text(code, service_text, words)), code_(code)
{
}

}  // namespace lumeva
