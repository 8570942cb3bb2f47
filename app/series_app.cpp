// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/series_dialog.h"
#include "app/series_register_box.h"
#include "app/series_precheck.h"
#include "app/series_run.h"
#include "check/code_check.h"
#include "check/row_check.h"
#include "model/data_table.h"
#include "model/errors.h"
#include "model/layout_fields.h"
#include "register/register_session.h"
#include "register/tag_register.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "tag/pcsc_lite_api.h"

#include <QComboBox>
#include <QFileInfo>
#include <QPushButton>
#include <QScreen>
#include <QSettings>

#include <algorithm>
#include <exception>
#include <memory>

// The series: a data table in a window beside the editor, the preview filled
// with its current row, and the writer on the tag library's workers. While the
// series writes, the layout is locked as during a send (every tag gets the layout
// of the moment Start was pressed); between runs the layout stays editable and
// the preview follows both the edits and the current row.
namespace lumeva {

namespace {

// Where the settings keep the series window's register part.
const QString KEY_COLUMN_KEY = QStringLiteral("series/key_column");
const QString REGISTER_PLACE_KEY = QStringLiteral("register/place");
const QString REGISTER_PASSWORD_KEY = QStringLiteral("register/password");

std::filesystem::path _to_path(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// The tag bitmap of one row of the layout: filled and composed; with check the
// row is checked as a whole (check/row_check.h) and any finding fails it.
// Drawn on the GUI thread from copies taken at Start.
std::vector<std::uint8_t> _row_bitmap(const ObjectStore& layout, const DataTable& table, std::size_t row, bool check)
{
    RowCheckOptions options;
    options.read_codes = check;
    const RowCheck checked = check_row(layout, table, row, options);
    if (check && !checked.findings.empty()) {
        std::string message;
        for (const RowFinding& f : checked.findings) message += (message.empty() ? "" : "; ") + f.message;
        throw LumevaError(message);
    }
    return image_to_dmn_bytes(checked.picture);
}

}  // namespace

void App::open_series()
{
    if (series_running()) {
        series_dialog_->show();
        series_dialog_->raise();
        series_dialog_->activateWindow();
        return;
    }
    std::optional<QString> path;
    // A template's own table is offered first, so that its example runs at once;
    // it is read from where it lies and never becomes the dialogs' folder.
    const QString example_table = QString::fromStdString(template_table_.string());
    if (!example_table.isEmpty() && QFileInfo::exists(example_table) &&
        dialogs_->ask_yes_no(this, tr("Serie"),
                             tr("Die Beispieltabelle „%1“ der Vorlage verwenden?\n\n"
                                "Nein wählt eine andere Tabelle.")
                                 .arg(QFileInfo(example_table).fileName())))
        path = example_table;
    else
        path = _ask_open(tr("Datentabelle der Serie öffnen"),
                         {{tr("CSV-Tabellen"), {"*.csv", "*.txt", "*.tsv"}}, {tr("Alle Dateien"), {"*.*"}}});
    if (!path) return;
    std::shared_ptr<const DataTable> table;
    try {
        table = std::make_shared<const DataTable>(read_data_table(_to_path(*path)));
    } catch (const std::exception& e) {
        show_error(tr("Die Tabelle konnte nicht gelesen werden: %1").arg(QString::fromUtf8(e.what())));
        return;
    }
    _ensure_series_dialog();
    _set_series_table(table, QFileInfo(*path).fileName());
}

void App::open_number_series(int last)
{
    if (series_running() || last < 1) return;
    _ensure_series_dialog();
    series_dialog_->set_numbers_last(last);
    _set_series_table(std::make_shared<const DataTable>(number_table(1, static_cast<std::uint64_t>(last))),
                      tr("Nummern 1 bis %1").arg(last));
}

void App::_ensure_series_dialog()
{
    if (series_dialog_) return;
    series_dialog_ = new SeriesDialog(this);
    series_dialog_->may_close = [this] { return _series_allows_close(false); };
    connect(series_dialog_, &SeriesDialog::current_row_changed, this, [this] { _show_series_row(); });
    connect(series_dialog_, &SeriesDialog::start_requested, this, [this] { run_guarded([this] { start_series(); }); });
    connect(series_dialog_, &SeriesDialog::stop_requested, this, [this] { stop_series(); });
    connect(series_dialog_, &SeriesDialog::closed, this, [this] { _on_series_closed(); });
    connect(series_dialog_, &SeriesDialog::table_requested, this, [this] { open_series(); });
    connect(series_dialog_, &SeriesDialog::numbers_requested, this, [this](int last) { open_number_series(last); });
    SeriesRegisterBox* box = &series_dialog_->register_box();
    connect(box, &SeriesRegisterBox::update_requested, this, [this] { run_guarded([this] { start_update(); }); });
    connect(box, &SeriesRegisterBox::choice_changed, this, [this] { _remember_series_register(); });
    connect(box, &SeriesRegisterBox::choose_file_requested, this, [this, box] {
        const auto path = dialogs_->open_file(series_dialog_, tr("Register wählen"),
                                              {{tr("Register"), {"*.sqlite", "*.db"}}, {tr("Alle Dateien"), {"*.*"}}});
        if (!path) return;
        box->set_register(*path, {});
        _remember_series_register();
    });
    box->set_register(settings_->value(REGISTER_PLACE_KEY).toString(),
                      settings_->value(REGISTER_PASSWORD_KEY).toString());
    series_precheck_ = std::make_unique<SeriesPrecheck>([this](std::size_t row, const QString& findings) {
        if (series_dialog_) series_dialog_->row_findings(row, findings);
    });
    _place_series_window();
}

void App::_set_series_table(std::shared_ptr<const DataTable> table, const QString& name)
{
    series_open_ = true;
    series_dialog_->set_readers(available_readers(), reader_combo->currentText());
    series_dialog_->set_table(table, name);
    series_dialog_->register_box().set_table(table.get(), settings_->value(KEY_COLUMN_KEY).toString());
    series_dialog_->show();
    series_dialog_->raise();
    // Each row's findings appear in its status column before Start.
    series_precheck_->start(store, table);
    _show_series_row();
}

void App::_recheck_series_rows()
{
    if (!series_open_ || !series_dialog_ || !series_precheck_ || series_running()) return;
    const auto table = series_dialog_->table();
    if (!table || series_precheck_->checks(store, table.get())) return;
    series_precheck_->start(store, table);
}

void App::_show_series_row()
{
    // The preview and the verdict of the selected code show the layout as filled
    // now; once the preview has composed it, or without a picture when it cannot.
    run_guarded([this] { preview_->shown_layout_changed(); });
    if (preview_->picture()) return;
    codes_checked_ = false;
    _show_selected_problem();
    _show_selected_code_verdict();
}

void App::_place_series_window()
{
    // Beside the editor on its right, as tall as the editor, where the screen
    // has room; else at the screen's right edge.
    const QRect editor = frameGeometry();
    const QScreen* shown_on = screen();
    if (!shown_on) return;
    const QRect room = shown_on->availableGeometry();
    series_dialog_->resize(series_dialog_->width(),
                           std::max(series_dialog_->height(), std::min(editor.height(), room.height())));
    int x = editor.right() + 8;
    if (x + series_dialog_->width() > room.right()) x = std::max(room.left(), room.right() - series_dialog_->width());
    series_dialog_->move(x, std::max(room.top(), editor.top()));
}

const ObjectStore& App::_shown_layout(std::optional<ObjectStore>& filled) const
{
    if (!series_open_ || !series_dialog_ || !series_dialog_->table()) return store;
    const int row = series_dialog_->current_row();
    if (row < 0) return store;
    // A field without a column (a table that does not fit, or a field typed
    // since) stays as typed, the others are filled; the series window names it.
    QString problem;
    try {
        // A value that does not suit its field is shown as it is, and named.
        std::vector<std::string> missing;
        std::vector<FieldFault> faults;
        filled = fill_row_for_check(store, *series_dialog_->table(), static_cast<std::size_t>(row), missing, faults);
        QStringList names;
        for (const std::string& name : missing) names << QStringLiteral("{{%1}}").arg(QString::fromStdString(name));
        QStringList lines;
        if (!names.isEmpty())
            lines << tr("Ohne Spalte in der Tabelle, nicht ausgefüllt: %1").arg(names.join(QStringLiteral(", ")));
        for (const FieldFault& fault : faults) lines << QString::fromStdString(fault.message);
        problem = lines.join(QLatin1Char('\n'));
    } catch (const std::exception& e) {
        filled.reset();
        problem = QString::fromUtf8(e.what());
    }
    if (!series_dialog_->running()) series_dialog_->show_message(problem);
    return filled ? *filled : store;
}

bool App::_series_can_start()
{
    if (!series_dialog_ || !series_dialog_->table() || series_running()) return false;
    if (sending_) {
        series_dialog_->show_message(tr("Es läuft gerade ein Sendevorgang."));
        return false;
    }
    // Every field needs its column before anything is written.
    try {
        check_layout_fields(store, *series_dialog_->table());
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        series_dialog_->show_message(message);
        _show_series_error(message);
        return false;
    }
    if (series_dialog_->chosen_readers().empty()) {
        // The reader row knows whether the service runs at all.
        const std::string& reason = reader_selection_.empty_reason;
        _show_series_error(reason.empty() || !reader_selection_.available_readers.empty() ? tr("Kein Reader gefunden")
                                                                                  : QString::fromStdString(reason));
        return false;
    }
    return true;
}

std::shared_ptr<RegisterSession> App::_series_session(const std::string& key_column)
{
    // The register keeps the layout's file and compares the tags with it.
    if (document().path().empty() || document().modified()) {
        throw LumevaError(tr("Das Register braucht das gespeicherte Layout: bitte zuerst speichern.").toStdString());
    }
    const SeriesRegisterBox& box = series_dialog_->register_box();
    const std::string place = box.register_to_open();
    return std::make_shared<RegisterSession>(TagRegister::open(place), document().path().string(), layout_fields(store),
                                             *series_dialog_->table(), key_column, DEFAULT_CLAIM_SECONDS);
}

void App::_remember_series_register()
{
    if (!series_dialog_) return;
    const SeriesRegisterBox& box = series_dialog_->register_box();
    settings_->setValue(KEY_COLUMN_KEY, box.chosen_column());
    settings_->setValue(REGISTER_PLACE_KEY, box.place());
    if (box.password().isEmpty()) {
        settings_->remove(REGISTER_PASSWORD_KEY);
    } else {
        settings_->setValue(REGISTER_PASSWORD_KEY, box.password());
    }
    settings_->sync();
}

void App::start_series()
{
    if (!_series_can_start()) return;
    auto table = series_dialog_->table();
    const SeriesRegisterBox& box = series_dialog_->register_box();
    if (!box.chosen_column().isEmpty() && box.key_column().isEmpty()) {
        // A key column that cannot key the rows binds no tag: nothing is written.
        try {
            check_key_column(*table, box.chosen_column().toStdString());
        } catch (const std::exception& e) {
            _show_series_error(QString::fromUtf8(e.what()));
        }
        return;
    }
    const std::vector<std::size_t> rows = series_dialog_->rows_to_write();
    if (rows.empty()) {
        series_dialog_->show_message(tr("Alle Zeilen sind geschrieben."));
        return;
    }
    SeriesRun::Job job;
    job.rows = rows;
    if (!box.key_column().isEmpty()) {
        // With a key column every written tag is bound to its row.
        try {
            job.session = _series_session(box.key_column().toStdString());
        } catch (const std::exception& e) {
            const QString message = QString::fromUtf8(e.what());
            series_dialog_->show_message(message);
            _show_series_error(message);
            return;
        }
    }
    _remember_series_register();
    _start_series_run(std::move(job), rows, false);
}

void App::start_update()
{
    if (!_series_can_start()) return;
    const SeriesRegisterBox& box = series_dialog_->register_box();
    const std::string key = box.key_column().toStdString();
    if (key.empty()) return;
    auto table = series_dialog_->table();
    SeriesRun::Job job;
    for (std::size_t row = 0; row < table->rows.size(); ++row) job.rows.push_back(row);
    try {
        job.session = _series_session(key);
        // What the register knows of each row before the first tag.
        const std::vector<TagWrite> tags = job.session->with([&](TagRegister& r) { return r.tags(job.session->table().name()); });
        for (const TagWrite& tag : tags) {
            const LayoutTable::TagState state = job.session->table().state_of(tag);
            const std::optional<std::size_t> row = job.session->table().row_of(tag.row_key);
            if (!row || (state != LayoutTable::TagState::current && state != LayoutTable::TagState::stale)) continue;
            series_dialog_->row_bound(*row, tag.uid, state == LayoutTable::TagState::current);
        }
    } catch (const std::exception& e) {
        const QString message = QString::fromUtf8(e.what());
        series_dialog_->show_message(message);
        _show_series_error(message);
        return;
    }
    UpdateRules rules;
    rules.bind_new = box.bind_new();
    rules.force = box.force();
    job.update = rules;
    job.open_register = [place = box.register_to_open()] { return TagRegister::open(place); };
    _remember_series_register();
    const std::vector<std::size_t> rows = job.rows;
    _start_series_run(std::move(job), rows, true);
}

void App::_start_series_run(SeriesRunJob job, const std::vector<std::size_t>& rows, bool update)
{
    auto table = series_dialog_->table();
    job.readers = series_dialog_->chosen_readers();
    // The session keeps a reference to the table, which the drawing keeps alive.
    job.bitmap = [layout = std::make_shared<const ObjectStore>(store), table](std::size_t row, bool check) {
        return _row_bitmap(*layout, *table, row, check);
    };
    job.api = series_pcsc_api_;
    if (!job.api) job.api = [] { return make_pcsc_lite_api(); };
    job.sleeper = series_sleeper_;
    if (!series_run_)
        series_run_ = std::make_unique<SeriesRun>(series_dialog_,
                                                  [this](const QString& failure) { _on_series_finished(failure); });
    series_dialog_->series_started(rows, update);
    try {
        series_run_->start(std::move(job));
    } catch (const std::exception& e) {
        series_dialog_->series_finished();
        _show_series_error(QString::fromUtf8(e.what()));
        return;
    }
    // The layout and the send are locked while the series writes.
    _lock_while_writing(true);
}

void App::stop_series()
{
    if (!series_running()) return;
    series_dialog_->series_stopping();
    series_run_->stop();
}

bool App::series_running() const
{
    return series_run_ && series_run_->running();
}

void App::_on_series_finished(const QString& failure)
{
    series_dialog_->series_finished();
    series_dialog_->set_readers(available_readers());
    _lock_while_writing(false);
    if (!failure.isEmpty()) {
        series_dialog_->show_message(failure);
        _show_series_error(failure);
    }
    if (close_after_series_) {
        close_after_series_ = false;
        series_dialog_->close();
    }
    if (close_editor_after_series_) {
        // The editor's close asked for during the series, its unsaved-changes
        // question already answered.
        close_editor_after_series_ = false;
        close_confirmed_ = true;
        close();
    }
}

void App::_on_series_closed()
{
    series_open_ = false;
    if (series_precheck_) series_precheck_->stop();
    _show_series_row();
}

bool App::_series_allows_close(bool editor)
{
    if (!series_running()) {
        // The series window goes with the editor.
        if (editor && series_dialog_) series_dialog_->hide();
        return true;
    }
    // Asked once: the series is ending already.
    if (close_after_series_ || close_editor_after_series_) return false;
    // Over the window being closed.
    QWidget* over = editor || !series_dialog_ ? static_cast<QWidget*>(this) : series_dialog_;
    if (!dialogs_->ask_yes_no(over, tr("Serie läuft"),
                              tr("Die Serie schreibt gerade. Nach dem aktuellen Tag anhalten und schließen?")))
        return false;
    // The series may have ended while the question was open: then close now.
    if (!series_running()) {
        if (editor && series_dialog_) series_dialog_->hide();
        return true;
    }
    (editor ? close_editor_after_series_ : close_after_series_) = true;
    stop_series();
    return false;
}

void App::_show_series_error(const QString& message)
{
    // Over the series window while it is open: the message is about it.
    QWidget* over = series_dialog_ && series_dialog_->isVisible() ? static_cast<QWidget*>(series_dialog_) : this;
    dialogs_->show_error(over, tr("Fehler"), message);
}

void App::_series_readers_changed()
{
    if (series_dialog_ && !series_running()) series_dialog_->set_readers(available_readers());
}

void App::_end_series_at_once()
{
    // The workers use nothing of the window but the series window's events,
    // which are dropped once the window is gone.
    if (series_run_) series_run_->stop();
    series_run_.reset();
    series_precheck_.reset();
    if (series_dialog_) series_dialog_->disconnect(this);
}

}  // namespace lumeva
