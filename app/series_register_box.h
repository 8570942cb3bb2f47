// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/data_table.h"

#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace lumeva {

// The series window's part for the register of tags: the key column that binds
// each tag to its row, the register (a file, by default the one in the user's
// data folder, or a postgresql:// address with its password in a masked field
// of its own) and the update, "Aktualisieren", with its two choices. The update
// is offered only with a key column whose values are all there and unique;
// otherwise a hint says why not.
class SeriesRegisterBox : public QWidget {
    Q_OBJECT
public:
    explicit SeriesRegisterBox(QWidget* parent);

    // A new table: its columns to choose from; preferred (the column used last)
    // is chosen when the table has it.
    void set_table(const DataTable* table, const QString& preferred_key);
    // The chosen column when it keys every row of the table; empty otherwise.
    QString key_column() const;
    // The chosen column as it stands, valid or not; empty for none.
    QString chosen_column() const;

    // The register as the settings keep it: the place as typed (empty: the
    // default file) and the password.
    void set_register(const QString& place, const QString& password);
    QString place() const;
    QString password() const;
    // The place to open: the typed one or the default file, with the password.
    std::string register_to_open() const;
    // The place as shown to users: never with a password.
    QString shown_register() const;

    bool bind_new() const;
    bool force() const;
    void set_running(bool running);
    void set_table_loaded(bool loaded);

signals:
    void update_requested();
    void choose_file_requested();
    // The key column or the register changed (the settings remember them).
    void choice_changed();

private:
    void _key_changed();
    void _place_edited();
    void _update_state();

    const DataTable* table_ = nullptr;
    QComboBox* key_combo_ = nullptr;
    QLabel* key_hint_ = nullptr;
    QLineEdit* place_ = nullptr;
    QPushButton* file_button_ = nullptr;
    QLabel* password_label_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* bind_new_ = nullptr;
    QCheckBox* force_ = nullptr;
    QPushButton* update_button_ = nullptr;
    QString key_problem_;
    bool running_ = false;
};

}  // namespace lumeva
