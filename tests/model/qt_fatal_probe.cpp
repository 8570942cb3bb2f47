// SPDX-License-Identifier: GPL-3.0-or-later
// Installs the programs' handler of toolkit messages, then sends a warning and a
// fatal message, as a library might: the test reads what comes out.
#include "model/qt_messages.h"

#include <QtGlobal>

#include <cstring>

int main(int argc, char** argv)
{
    lumeva::install_qt_message_handler(argc > 1 && std::strcmp(argv[1], "--print-others") == 0);
    qWarning("a warning of the toolkit");
    qFatal("QFontDatabase: Must construct a QGuiApplication first");
    return 0;
}
