// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QSettings;

namespace lumeva {

// The layout files opened or saved last, newest first, and the folder the file
// dialogs start in, remembered in the window's settings.
class RecentFiles {
public:
    static constexpr int MAX_FILES = 8;

    explicit RecentFiles(QSettings& settings);

    QStringList files() const;
    // Puts the file first (once), dropping the oldest beyond MAX_FILES.
    void add(const QString& file);
    void remove(const QString& file);
    void clear();

    // The folder of the file chosen last in any file dialog; empty before the first.
    QString last_folder() const;
    // Remembers the folder of a file chosen in a file dialog.
    void chose(const QString& file);

private:
    QSettings& settings_;
};

}  // namespace lumeva
