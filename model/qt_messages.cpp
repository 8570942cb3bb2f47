// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/qt_messages.h"

#include "model/translate.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>
#include <unistd.h>

namespace lumeva {

namespace {

// Sends Qt's messages to stderr once the handler is installed, looping because one write may take
// only part of the text and giving up when a write fails. A fatal message is printed whatever the
// flag says, then the process ends.
void _write_all(const std::string& text)
{
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(STDERR_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

bool g_print_others = false;

void _handle(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    const QByteArray text = message.toUtf8();
    if (type != QtFatalMsg) {
        if (g_print_others) _write_all(text.toStdString() + "\n");
        return;
    }
    _write_all(fill_text(tr_text("Messages", "Abbruch durch einen Fehler der Bibliothek Qt: %1"), {text.toStdString()}) + "\n");
    // Whatever state led here, nothing more of the program runs: no exit handlers.
    ::_exit(1);
}

}  // namespace

void install_qt_message_handler(bool print_others)
{
    // Set before the handler is registered, so the first message it gets already meets the chosen
    // setting.
    g_print_others = print_others;
    qInstallMessageHandler(_handle);
}

}  // namespace lumeva
