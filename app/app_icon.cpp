// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app_icon.h"

#include <QDirIterator>
#include <QGuiApplication>

namespace lumeva {

QIcon application_icon()
{
    // The build compiles in one PNG per size, as <size>x<size>/apps/<id>.png.
    QIcon icon;
    QDirIterator it(":/window-icon", {QStringLiteral(LUMEVA_APP_ID ".png")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) icon.addFile(it.next());
    return icon;
}

void set_desktop_entry_name()
{
    QGuiApplication::setDesktopFileName(QStringLiteral(LUMEVA_APP_ID));
}

void set_application_icon()
{
    const QIcon icon = application_icon();
    if (!icon.isNull()) QGuiApplication::setWindowIcon(icon);
}

}  // namespace lumeva
