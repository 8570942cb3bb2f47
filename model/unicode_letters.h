// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// True for the letters of every script (Unicode general categories L*) and the
// combining marks (M*), so that a name typed with a decomposed umlaut counts as
// letters too.
bool is_unicode_letter(char32_t c);

}  // namespace lumeva
