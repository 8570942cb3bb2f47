// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/series_register_box.h"

#include "app/panel_parts.h"
#include "register/register_place.h"
#include "register/tag_content.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

namespace lumeva {

// Lets the user choose a key column, a register place with its password and the options of an
// update, and keeps these widgets consistent with each other. A changed key column is first
// checked, with the outcome kept in key_problem_, and an edited address is first split; only then
// does choice_changed go out, so a listener reads settled values. The setters refresh the display
// without emitting that signal. _update_state() derives visibility, hint and enabled widgets from
// the fields, table_ and running_, so a change to any of these must lead to a call of it.
SeriesRegisterBox::SeriesRegisterBox(QWidget* parent) : QWidget(parent)
{
    setObjectName("series_register_box");
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);

    auto* key_label = new QLabel(tr("Schlüssel:"), this);
    grid->addWidget(key_label, 0, 0);
    key_combo_ = new QComboBox(this);
    key_combo_->setObjectName("series_key_combo");
    open_as_plain_list(key_combo_);
    key_combo_->setToolTip(tr("Die Spalte, an deren Wert jeder Tag im Register seiner Zeile zugeordnet wird, z. B. EAN"));
    key_combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    key_label->setBuddy(key_combo_);
    grid->addWidget(key_combo_, 0, 1, 1, 3, Qt::AlignLeft);
    key_hint_ = new QLabel(this);
    key_hint_->setObjectName("series_key_hint");
    // The hint can contain a column name from the table; as plain text, markup characters in that
    // name are shown literally.
    key_hint_->setTextFormat(Qt::PlainText);
    key_hint_->setWordWrap(true);
    grid->addWidget(key_hint_, 1, 1, 1, 3);

    auto* place_label = new QLabel(tr("Register:"), this);
    grid->addWidget(place_label, 2, 0);
    place_ = new QLineEdit(this);
    place_->setObjectName("series_register_place");
    place_->setPlaceholderText(QString::fromStdString(default_register_path()));
    place_->setToolTip(tr("Eine SQLite-Datei oder postgresql://BENUTZER@HOST/DATENBANK; leer: die Datei im "
                          "Datenordner des Benutzers"));
    place_label->setBuddy(place_);
    grid->addWidget(place_, 2, 1);
    file_button_ = new QPushButton(tr("Datei…"), this);
    file_button_->setObjectName("series_register_file");
    // Inside a dialog, Enter in a line edit would otherwise be able to click this button.
    file_button_->setAutoDefault(false);
    grid->addWidget(file_button_, 2, 2);
    password_label_ = new QLabel(tr("Passwort:"), this);
    grid->addWidget(password_label_, 3, 0);
    password_ = new QLineEdit(this);
    password_->setObjectName("series_register_password");
    password_->setEchoMode(QLineEdit::Password);
    password_->setToolTip(tr("Das Passwort der Datenbank; es wird nirgends angezeigt"));
    password_label_->setBuddy(password_);
    grid->addWidget(password_, 3, 1);

    auto* update_row = new QHBoxLayout;
    bind_new_ = new QCheckBox(tr("Neue Tags binden"), this);
    bind_new_->setObjectName("series_bind_new");
    bind_new_->setToolTip(tr("Ein unbekannter Tag bekommt die nächste Zeile, an die noch kein Tag gebunden ist"));
    force_ = new QCheckBox(tr("Trotzdem schreiben"), this);
    force_->setObjectName("series_force");
    force_->setToolTip(tr("Auch Tags schreiben, deren Bild schon aktuell ist"));
    update_button_ = new QPushButton(tr("Aktualisieren"), this);
    update_button_->setObjectName("series_update");
    update_button_->setToolTip(tr("Jeder aufgelegte Tag wird an seiner UID erkannt und bekommt das aktuelle Bild "
                                  "seiner Zeile; aktuelle Tags werden nicht geschrieben"));
    update_button_->setAutoDefault(false);
    update_row->addWidget(bind_new_);
    update_row->addWidget(force_);
    update_row->addStretch(1);
    update_row->addWidget(update_button_);
    grid->addLayout(update_row, 4, 0, 1, 4);

    // The check runs before the signal, so key_column() already answers for the new choice when a
    // listener asks.
    connect(key_combo_, &QComboBox::currentIndexChanged, this, [this] {
        _key_changed();
        emit choice_changed();
    });
    // Splitting comes first, so that listeners find the password in password() and no longer in
    // place().
    connect(place_, &QLineEdit::editingFinished, this, [this] {
        _place_edited();
        emit choice_changed();
    });
    // Runs on each keystroke, so the password row appears or goes as soon as the typed text
    // becomes or stops being a PostgreSQL address.
    connect(place_, &QLineEdit::textChanged, this, [this] { _update_state(); });
    connect(password_, &QLineEdit::editingFinished, this, [this] { emit choice_changed(); });
    connect(file_button_, &QPushButton::clicked, this, [this] { emit choose_file_requested(); });
    connect(update_button_, &QPushButton::clicked, this, [this] { emit update_requested(); });
    // Brings the fresh widgets into their first state: the update is disabled, since table_ is
    // still null.
    _update_state();
}

// Keeps only the pointer, which _key_changed() and _update_state() use later, so the table must
// stay alive until another is set or set_table_loaded(false) forgets it.
void SeriesRegisterBox::set_table(const DataTable* table, const QString& preferred_key)
{
    table_ = table;
    // Clearing and refilling would emit index changes, which would report choices the user never
    // made; the one check needed is called by hand at the end.
    const QSignalBlocker quiet(key_combo_);
    key_combo_->clear();
    // Index 0 stands for no key and carries an empty string as data, which chosen_column() returns
    // as it is.
    key_combo_->addItem(tr("keiner"), QString());
    if (table_)
        for (const auto& column : table_->columns)
            key_combo_->addItem(QString::fromStdString(column), QString::fromStdString(column));
    // findData gives -1 for a column this table lacks. So a preferred column found at index 3 is
    // selected, while -1 falls back to index 0, no key.
    const int preferred = preferred_key.isEmpty() ? -1 : key_combo_->findData(preferred_key);
    key_combo_->setCurrentIndex(preferred > 0 ? preferred : 0);
    _key_changed();
}

QString SeriesRegisterBox::chosen_column() const
{
    return key_combo_->currentData().toString();
}

// Relies on key_problem_ from the last _key_changed() instead of checking the table again, so it
// is cheap enough for each _update_state().
QString SeriesRegisterBox::key_column() const
{
    return key_problem_.isEmpty() ? chosen_column() : QString();
}

// Checks the chosen column against the table and keeps the complaint as text. The old one is
// cleared first, so with no column or no table there is no problem to show.
void SeriesRegisterBox::_key_changed()
{
    key_problem_.clear();
    const QString column = chosen_column();
    if (table_ && !column.isEmpty()) {
        try {
            check_key_column(*table_, column.toStdString());
        } catch (const std::exception& e) {
            // Both values go in with one arg() call, so a column name that itself contains "%2" is
            // not taken for a placeholder.
            key_problem_ = tr("„%1“ taugt nicht als Schlüssel: %2").arg(column, QString::fromUtf8(e.what()));
        }
    }
    _update_state();
}

void SeriesRegisterBox::_place_edited()
{
    // A password typed into the address goes into its masked field.
    const PlaceAndPassword parts = split_password(place_->text().trimmed().toStdString());
    // Without a password in the address both fields stay as they are, so one entered earlier in
    // the masked field is kept.
    if (parts.password.empty()) return;
    place_->setText(QString::fromStdString(parts.place));
    password_->setText(QString::fromStdString(parts.password));
}

// The password is filled in before the address is split, so one contained in place replaces the
// one passed separately. Setting text from code does not emit editingFinished, hence no
// choice_changed.
void SeriesRegisterBox::set_register(const QString& place, const QString& password)
{
    place_->setText(place);
    password_->setText(password);
    _place_edited();
    _update_state();
}

QString SeriesRegisterBox::place() const
{
    return place_->text().trimmed();
}

// For a place that is not PostgreSQL the result is empty, though the hidden field keeps its text
// and supplies it again if such an address returns.
QString SeriesRegisterBox::password() const
{
    return is_postgres_place(place().toStdString()) ? password_->text() : QString();
}

std::string SeriesRegisterBox::register_to_open() const
{
    const std::string typed = place().toStdString();
    if (typed.empty()) return default_register_path();
    // A password still in the address (typed without leaving the field) is used as it is.
    return with_password(typed, password().toStdString());
}

QString SeriesRegisterBox::shown_register() const
{
    return QString::fromStdString(shown_place(register_to_open()));
}

bool SeriesRegisterBox::bind_new() const
{
    return bind_new_->isChecked();
}

bool SeriesRegisterBox::force() const
{
    return force_->isChecked();
}

void SeriesRegisterBox::set_running(bool running)
{
    running_ = running;
    _update_state();
}

// Only forgets the table when loaded is false; true merely refreshes the widgets, as the pointer
// itself comes from set_table().
void SeriesRegisterBox::set_table_loaded(bool loaded)
{
    if (!loaded) table_ = nullptr;
    _update_state();
}

void SeriesRegisterBox::_update_state()
{
    const bool postgres = is_postgres_place(place().toStdString());
    password_label_->setVisible(postgres);
    password_->setVisible(postgres);
    const QString column = chosen_column();
    if (!key_problem_.isEmpty()) {
        key_hint_->setStyleSheet("color: #C62828;");
        key_hint_->setText(key_problem_);
    } else {
        key_hint_->setStyleSheet("color: #616161;");
        key_hint_->setText(column.isEmpty()
                               ? tr("Mit einer Schlüsselspalte bindet Start jeden Tag im Register an seine Zeile, "
                                    "und Aktualisieren schreibt später jeden aufgelegten Tag mit dem Bild seiner Zeile.")
                               : tr("Start bindet jeden geschriebenen Tag an den Wert seiner Zeile in „%1“.").arg(column));
    }
    // During a run the inputs are locked, so the choices shown stay those it was started with.
    for (QWidget* w : std::initializer_list<QWidget*>{key_combo_, place_, file_button_, password_, bind_new_, force_})
        w->setEnabled(!running_);
    // key_column() is empty both for no choice and for a column that failed its check, so either
    // one keeps the update disabled.
    update_button_->setEnabled(!running_ && table_ && !key_column().isEmpty());
}

}  // namespace lumeva
