// SPDX-License-Identifier: GPL-3.0-or-later
// Prints the type the shared-mime-info database (as found through
// XDG_DATA_DIRS) gives each file named on the command line, one per line.
#include <QMimeDatabase>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    const QMimeDatabase db;
    for (int i = 1; i < argc; ++i)
        std::printf("%s\n", qPrintable(db.mimeTypeForFile(QString::fromLocal8Bit(argv[i])).name()));
    return 0;
}
