// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogs.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>

namespace lumeva {

// Asks the user for files and decisions through modal Qt dialogs and hands back plain values. The
// file dialogs build their type list with the function below, which keeps the order of the
// filters, so a position in the dialog's list is also a position in the caller's vector. A
// cancelled file dialog gives nullopt. The message boxes run the same way: build, rename the
// buttons, set the default, then exec() blocks until an answer is there.
QStringList name_filters(const std::vector<FileFilter>& filters)
{
    QStringList out;
    // Both values go into one arg() call, so a "%2" inside a name is not taken for the second
    // placeholder.
    for (const auto& f : filters) out << QStringLiteral("%1 (%2)").arg(f.name, f.patterns.join(' '));
    return out;
}

std::optional<QString> QtDialogs::open_file(QWidget* parent, const QString& title,
                                            const std::vector<FileFilter>& filters, const QString& folder)
{
    QFileDialog dialog(parent, title);
    // An empty folder is skipped, which leaves the starting place to Qt.
    if (!folder.isEmpty()) dialog.setDirectory(folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(name_filters(filters));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

std::optional<QString> QtDialogs::save_file(QWidget* parent, const QString& title,
                                            const std::vector<FileFilter>& filters,
                                            const QString& default_suffix, const QString& initial_name)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile also accepts a name that does not exist yet, as a new file needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(name_filters(filters));
    dialog.setDefaultSuffix(default_suffix);
    dialog.selectFile(initial_name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // Set only after an accepted dialog, so a cancel keeps the earlier index. indexOf gives -1 for
    // a filter not in the list, which max turns into 0, the first entry; the second of three
    // filters gives 1.
    chosen_save_filter = std::max(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().front();
}

bool QtDialogs::ask_yes_no(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    // Only the label changes; exec() still returns the standard button value compared below.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("lumeva::QtDialogs", "Ja"));
    box.button(QMessageBox::No)->setText(QCoreApplication::translate("lumeva::QtDialogs", "Nein"));
    // Every question asks whether to go on despite something: Enter keeps to the safe side.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChoice QtDialogs::ask_save_changes(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                    parent);
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("lumeva::QtDialogs", "Speichern"));
    box.button(QMessageBox::Discard)->setText(QCoreApplication::translate("lumeva::QtDialogs", "Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("lumeva::QtDialogs", "Abbrechen"));
    box.setDefaultButton(QMessageBox::Save);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    // Cancel also takes in the box being closed without a choice, so nothing is saved or discarded
    // then.
    default:
        return SaveChoice::Cancel;
    }
}

void QtDialogs::show_error(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

}  // namespace lumeva
