#pragma once

#include "model/errors.h"
#include "tag/pcsc_api.h"

#include <string>

namespace lumeva {

// A failed PC/SC call. The message is the service's text with the code, for
// example "No smart card inserted. (0x8010000C)".
class PcscError : public LumevaError {
public:
    PcscError(PcscResult code, const std::string& text);
    PcscResult code() const { return code_; }

private:
    PcscResult code_;
};

// "TEXT (0xCODE)".
std::string pcsc_failure_text(PcscResult code, const std::string& text);

}  // namespace lumeva
