// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/version_text.h"

#include "lumeva_version.h"
#include "model/translate.h"

namespace lumeva {

// Joins the program's name, a blank and LUMEVA_VERSION into the first line, then appends the
// licence text, whose German source goes through tr_text and already ends with a line break.
std::string version_text(std::string_view program)
{
    std::string s(program);
    s += ' ';
    s += LUMEVA_VERSION;
    s += '\n';
    s += tr_text("Version",
                 "Lizenz GPLv3+: GNU GPL Version 3 oder neuer <https://gnu.org/licenses/gpl.html>.\n"
                 "Dies ist freie Software: Sie dürfen sie ändern und weitergeben.\n"
                 "Es gibt KEINE GARANTIE, soweit gesetzlich zulässig.\n");
    return s;
}

}  // namespace lumeva
