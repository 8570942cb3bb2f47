// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace lumeva {

namespace {

const QString FILES_KEY = QStringLiteral("files/recent");
const QString FOLDER_KEY = QStringLiteral("files/last_folder");

// Makes different spellings of one path comparable; a relative path is resolved against the
// current working directory, and the file need not exist.
QString _absolute(const QString& file)
{
    return QFileInfo(file).absoluteFilePath();
}

}  // namespace

RecentFiles::RecentFiles(QSettings& settings) : settings_(settings) {}

// Cleans the list on reading only; the stored value stays as it was until add or remove writes the
// cleaned list back.
QStringList RecentFiles::files() const
{
    QStringList out;
    for (const QString& f : settings_.value(FILES_KEY).toStringList()) {
        // A hand-edited settings file may hold anything: keep it short and unique.
        if (!f.isEmpty() && !out.contains(f) && out.size() < MAX_FILES) out << f;
    }
    return out;
}

void RecentFiles::add(const QString& file)
{
    const QString path = _absolute(file);
    QStringList list = files();
    // Removed before it is put in front, so a known file moves up instead of appearing twice: with
    // 8 entries a known file leaves 8, a new one makes 9 and the last is dropped.
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > MAX_FILES) list.removeLast();
    settings_.setValue(FILES_KEY, list);
}

void RecentFiles::remove(const QString& file)
{
    QStringList list = files();
    // Entries are compared as text, and a hand-edited one may be relative, so both the given and
    // the absolute form are taken out.
    list.removeAll(file);
    list.removeAll(_absolute(file));
    settings_.setValue(FILES_KEY, list);
}

void RecentFiles::clear()
{
    // The last folder has its own key and survives this.
    settings_.remove(FILES_KEY);
}

QString RecentFiles::last_folder() const
{
    return settings_.value(FOLDER_KEY).toString();
}

void RecentFiles::chose(const QString& file)
{
    settings_.setValue(FOLDER_KEY, QFileInfo(file).absolutePath());
}

}  // namespace lumeva
