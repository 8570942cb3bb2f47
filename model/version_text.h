// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lumeva {

// What `PROGRAM --version` prints: the program's name and version on the first
// line, then the licence in the usual GNU form, in the user's language.
std::string version_text(std::string_view program);

}  // namespace lumeva
