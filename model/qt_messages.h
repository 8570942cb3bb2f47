// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// Installs the programs' handler of the toolkit's messages: a fatal message,
// after which the toolkit would abort, is printed on stderr and ends the program
// with exit code 1 instead of an abort. Other messages are dropped (a decoder's
// note about a broken picture is not for the user, who sees the outcome as our
// own message), or printed on stderr with print_others (the test tools).
void install_qt_message_handler(bool print_others = false);

}  // namespace lumeva
