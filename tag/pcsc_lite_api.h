// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/pcsc_api.h"

#include <memory>

namespace lumeva {

// The PC/SC interface over pcsc-lite (libpcsclite, talking to pcscd).
std::unique_ptr<PcscApi> make_pcsc_lite_api();

}  // namespace lumeva
