// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/command.h"

#include <string>
#include <vector>

namespace lumeva::cli {

// The readers a series writes on: --reader NAME, all of them with --all-readers,
// or the first listed. Raises the reason of an empty list, or "Reader nicht
// gefunden: NAME".
std::vector<std::string> series_readers(const ParsedArgs& p);

}  // namespace lumeva::cli
