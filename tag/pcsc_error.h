// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/errors.h"
#include "tag/pcsc_api.h"

#include <string>

namespace lumeva {

// A failed PC/SC call. The message is our own words for the failure with the
// service's text and the code as a detail, for example
// "Kein Tag auf dem Reader (No smart card inserted, 0x8010000C)".
class PcscError : public LumevaError {
public:
    // words: the message's own words; empty for the words pcsc_words gives.
    PcscError(PcscResult code, const std::string& service_text, const std::string& words = "");
    PcscResult code() const { return code_; }

private:
    PcscResult code_;
};

// Our words for the failures a user meets ("Kein Tag auf dem Reader", "Der
// PC/SC-Dienst läuft nicht (pcscd)", …), in the user's language; for any other
// code a general "Fehler des PC/SC-Dienstes".
std::string pcsc_words(PcscResult code);

// "WORDS (SERVICE TEXT, 0xCODE)": the words of pcsc_words (or the given ones)
// with the service's text, without its closing full stop, and the code.
std::string pcsc_failure_text(PcscResult code, const std::string& service_text, const std::string& words = "");

// True for the codes that mean no PC/SC service runs (or it stopped).
bool is_no_service_code(PcscResult code);

}  // namespace lumeva
