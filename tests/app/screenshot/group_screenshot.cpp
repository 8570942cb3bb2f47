// SPDX-License-Identifier: GPL-3.0-or-later
// The editor with every object of a layout selected, for the picture of the
// group panel in docs/. Stays open until killed, for the screen grab of
// scripts/screenshots.sh, so its settings live beside the layout, in the
// script's folder, which the script removes.  Usage: lumeva_group_screenshot LAYOUT
#include "app/app.h"
#include "app/facilities.h"
#include "edit/group_commands.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    using namespace lumeva;
    if (argc != 2) {
        std::fputs("Aufruf: lumeva_group_screenshot LAYOUT\n", stderr);
        return 2;
    }
    QApplication qapp(argc, argv);
    AppOptions options;
    options.facilities = probe_facilities();
    options.base_dir = LUMEVA_RUNTIME_DIR;
    options.poll_readers = false;
    options.settings_file = QFileInfo(QString::fromLocal8Bit(argv[1])).dir().filePath(QStringLiteral("group-settings.ini"));
    App app(std::move(options));
    app.show();
    if (!app.open_layout_file(argv[1])) return 1;
    select_all_objects(app.document());
    return qapp.exec();
}
