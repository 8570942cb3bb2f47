// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace lumeva {

// One entry of a file dialog's type list: a name and its patterns ("*.png").
struct FileFilter {
    QString name;
    QStringList patterns;
    friend bool operator==(const FileFilter&, const FileFilter&) = default;
};

// The answers to "Änderungen speichern?".
enum class SaveChoice { Save, Discard, Cancel };

// Every modal question, message and file dialog of the window goes through this
// interface, so tests can answer them by script and read what was asked.
class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen path, or none when cancelled. The dialog starts in folder (the
    // toolkit's choice when empty).
    virtual std::optional<QString> open_file(QWidget* parent, const QString& title,
                                             const std::vector<FileFilter>& filters,
                                             const QString& folder = {}) = 0;
    // default_suffix (without the dot) is added when the typed name has none;
    // initial_name may be a whole path, whose folder the dialog starts in.
    virtual std::optional<QString> save_file(QWidget* parent, const QString& title,
                                             const std::vector<FileFilter>& filters,
                                             const QString& default_suffix,
                                             const QString& initial_name) = 0;
    // Ja / Nein, with Nein the default button.
    virtual bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) = 0;
    // Speichern / Verwerfen / Abbrechen.
    virtual SaveChoice ask_save_changes(QWidget* parent, const QString& title, const QString& text) = 0;
    virtual void show_error(QWidget* parent, const QString& title, const QString& text) = 0;
    // The index of the type list entry chosen in the last save dialog.
    int chosen_save_filter = 0;
};

// The toolkit's own dialogs and message boxes.
class QtDialogs : public Dialogs {
public:
    std::optional<QString> open_file(QWidget* parent, const QString& title,
                                     const std::vector<FileFilter>& filters, const QString& folder = {}) override;
    std::optional<QString> save_file(QWidget* parent, const QString& title,
                                     const std::vector<FileFilter>& filters,
                                     const QString& default_suffix,
                                     const QString& initial_name) override;
    bool ask_yes_no(QWidget* parent, const QString& title, const QString& text) override;
    SaveChoice ask_save_changes(QWidget* parent, const QString& title, const QString& text) override;
    void show_error(QWidget* parent, const QString& title, const QString& text) override;
};

// "Bilder (*.png *.jpg)" lines for a file dialog.
QStringList name_filters(const std::vector<FileFilter>& filters);

}  // namespace lumeva
