#include "tag/pcsc_error.h"

#include "model/translate.h"

#include <cstdio>

namespace lumeva {

bool is_stale_context_code(PcscResult code)
{
    return code == pcsc_code::E_NO_SERVICE || code == pcsc_code::E_SERVICE_STOPPED ||
           code == pcsc_code::E_INVALID_HANDLE || code == pcsc_code::F_COMM_ERROR;
}

std::string pcsc_failure_text(PcscResult code, const std::string& text)
{
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
    return text.empty() ? fill_text(tr_text("PcscError", "PC/SC-Fehler %1"), {hex}) : text + " (" + hex + ")";
}

PcscError::PcscError(PcscResult code, const std::string& text)
    : LumevaError(pcsc_failure_text(code, text)), code_(code)
{
}

}  // namespace lumeva
