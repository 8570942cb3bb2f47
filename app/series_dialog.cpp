// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_parts.h"
#include "app/series_dialog.h"
#include "app/series_register_box.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace lumeva {

// Builds the series window and turns the events of a run into what it displays; the writing itself
// happens elsewhere. Button clicks leave as signals, and the results come back through calls such
// as series_started, row_started, row_written and series_finished. Row states live in model_, the
// bars in bars_ and the UIDs of tags being written in uids_. The flags running_, stopping_ and
// updating_ decide, through _update_buttons and _update_count, which controls are usable and what
// the count line says. A run opens with series_started and ends with series_finished, which
// reopens half-done rows and releases the controls.
SeriesDialog::SeriesDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName("series_dialog");
    setWindowTitle(tr("Serie"));
    setModal(false);
    resize(620, 460);

    auto* layout = new QVBoxLayout(this);
    file_label_ = new QLabel(this);
    file_label_->setObjectName("series_file");
    file_label_->setTextFormat(Qt::PlainText);
    layout->addWidget(file_label_);

    // The source of the rows: a table, or running numbers for {{n}}.
    auto* source_row = new QHBoxLayout;
    table_button_ = new QPushButton(tr("Tabelle…"), this);
    table_button_->setObjectName("series_table_source");
    table_button_->setToolTip(tr("Eine andere Datentabelle öffnen"));
    // QDialog makes its push buttons auto-default, so Enter in the number field could press one.
    // The four buttons built here turn that off.
    table_button_->setAutoDefault(false);
    source_row->addWidget(table_button_);
    source_row->addSpacing(12);
    auto* numbers_label = new QLabel(tr("Nummern 1 bis"), this);
    source_row->addWidget(numbers_label);
    numbers_spin_ = new QSpinBox(this);
    numbers_spin_->setObjectName("series_numbers_last");
    numbers_spin_->setRange(1, 100000);
    numbers_spin_->setValue(100);
    numbers_spin_->setToolTip(tr("Wie viele Tags: {{n}} ist die laufende Nummer, {{n:0000}} mit vier Ziffern"));
    numbers_label->setBuddy(numbers_spin_);
    source_row->addWidget(numbers_spin_);
    numbers_button_ = new QPushButton(tr("Nummern verwenden"), this);
    numbers_button_->setObjectName("series_numbers_source");
    numbers_button_->setToolTip(tr("Statt einer Tabelle die Nummern 1 bis N schreiben"));
    numbers_button_->setAutoDefault(false);
    source_row->addWidget(numbers_button_);
    source_row->addStretch(1);
    layout->addLayout(source_row);
    connect(table_button_, &QPushButton::clicked, this, [this] { emit table_requested(); });
    connect(numbers_button_, &QPushButton::clicked, this, [this] { emit numbers_requested(numbers_spin_->value()); });

    model_ = new SeriesTableModel(this);
    table_view_ = new QTableView(this);
    table_view_->setObjectName("series_table");
    table_view_->setModel(model_);
    table_view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_view_->setWordWrap(false);
    table_view_->horizontalHeader()->setStretchLastSection(true);
    table_view_->verticalHeader()->setDefaultSectionSize(table_view_->fontMetrics().height() + 8);
    layout->addWidget(table_view_, 1);
    // setModel creates the selection model, so this connection has to come after it. Another
    // setModel call would bring a new selection model that nothing here listens to.
    connect(table_view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { emit current_row_changed(current.isValid() ? current.row() : -1); });

    message_label_ = new QLabel(this);
    message_label_->setObjectName("series_message");
    message_label_->setTextFormat(Qt::PlainText);
    message_label_->setWordWrap(true);
    message_label_->setStyleSheet("color: #C62828;");
    message_label_->hide();
    layout->addWidget(message_label_);

    tag_notes_ = new QListWidget(this);
    tag_notes_->setObjectName("series_tag_notes");
    tag_notes_->setToolTip(tr("Tags, die beim Aktualisieren keine Zeile bekamen"));
    tag_notes_->hide();
    layout->addWidget(tag_notes_);

    auto* reader_row = new QHBoxLayout;
    auto* reader_label = new QLabel(tr("Reader:"), this);
    reader_row->addWidget(reader_label);
    reader_combo_ = new QComboBox(this);
    reader_combo_->setObjectName("series_reader_combo");
    open_as_plain_list(reader_combo_);
    reader_combo_->setToolTip(tr("Lesegerät der Serie"));
    reader_combo_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    reader_label->setBuddy(reader_combo_);
    reader_row->addWidget(reader_combo_, 1);
    layout->addLayout(reader_row);

    register_box_ = new SeriesRegisterBox(this);
    layout->addWidget(register_box_);

    // Starts empty; _reader_bar adds a bar the first time a reader has something to show.
    reader_bars_ = new QWidget(this);
    reader_bars_->setObjectName("series_readers");
    reader_bars_layout_ = new QVBoxLayout(reader_bars_);
    reader_bars_layout_->setContentsMargins(0, 0, 0, 0);
    reader_bars_layout_->setSpacing(4);
    layout->addWidget(reader_bars_);

    auto* bottom = new QHBoxLayout;
    count_label_ = new QLabel(this);
    count_label_->setObjectName("series_count");
    bottom->addWidget(count_label_, 1);
    start_button_ = new QPushButton(tr("Start"), this);
    start_button_->setObjectName("series_start");
    start_button_->setToolTip(
        tr("Schreibt die noch nicht geschriebenen Zeilen, bei mehreren ausgewählten Zeilen diese"));
    start_button_->setAutoDefault(false);
    stop_button_ = new QPushButton(tr("Stopp"), this);
    stop_button_->setObjectName("series_stop");
    stop_button_->setToolTip(tr("Hält die Serie nach dem aktuellen Tag an"));
    stop_button_->setAutoDefault(false);
    bottom->addWidget(start_button_);
    bottom->addWidget(stop_button_);
    layout->addLayout(bottom);
    connect(start_button_, &QPushButton::clicked, this, [this] { emit start_requested(); });
    connect(stop_button_, &QPushButton::clicked, this, [this] { emit stop_requested(); });

    // Both calls use widgets created above, so they come last. They also set the idle state, with
    // Stop disabled.
    _update_count();
    _update_buttons();
}

// Replaces the table and drops what the last run left: bars, summary and tag notes. A null table
// counts as 0 rows, and then no row is made current.
void SeriesDialog::set_table(std::shared_ptr<const DataTable> table, const QString& file_name)
{
    table_ = std::move(table);
    model_->set_table(table_);
    for (auto& [name, bar] : bars_) delete bar;
    bars_.clear();
    const std::size_t rows = table_ ? table_->rows.size() : 0;
    file_label_->setText(rows == 1 ? tr("%1: 1 Zeile").arg(file_name) : tr("%1: %2 Zeilen").arg(file_name).arg(rows));
    table_view_->resizeColumnsToContents();
    // A column that asks for 600 pixels gets 240, one that asks for 90 keeps 90. The status and
    // tag columns are sized after this loop, so the limit does not bind them.
    for (int c = 0; c < model_->columnCount(); ++c)
        table_view_->setColumnWidth(c, std::min(table_view_->columnWidth(c), 240));
    // The status column fits a written row's text from the start.
    const QString widest =
        tr("geschrieben (%1, %2 s)").arg(QStringLiteral("Virtual PCD 00 00"), QString::fromStdString(seconds_text(3.7)));
    table_view_->setColumnWidth(SeriesTableModel::STATUS_COLUMN, table_view_->fontMetrics().horizontalAdvance(widest) + 16);
    table_view_->setColumnWidth(SeriesTableModel::TAG_COLUMN,
                                table_view_->fontMetrics().horizontalAdvance(QStringLiteral("04A1B2C3D4E5F6")) + 16);
    // The chosen column is read before the new table goes in, so the box receives the key column
    // chosen so far. The pointer does not own the table; table_ keeps it alive.
    register_box_->set_table(table_.get(), register_box_->chosen_column());
    summary_.clear();
    tag_notes_->clear();
    tag_notes_->hide();
    if (rows > 0) set_current_row(0);
    show_message({});
    _update_count();
    _update_buttons();
}

// Rebuilds the list and looks the old choice up again by its text. With B chosen, new names B and
// C select B at index 0; new names C and D no longer hold B, so C is selected. An empty list
// leaves no choice, and the next call falls back to preferred.
void SeriesDialog::set_readers(const std::vector<std::string>& names, const QString& preferred)
{
    const QString all = tr("Alle Reader");
    // Read before clear(), which drops the current index.
    const QString chosen = reader_combo_->currentIndex() >= 0 ? reader_combo_->currentText() : preferred;
    QStringList items;
    for (const auto& name : names) items << QString::fromStdString(name);
    if (!names.empty()) items << all;
    QStringList shown;
    for (int i = 0; i < reader_combo_->count(); ++i) shown << reader_combo_->itemText(i);
    // An unchanged list is left alone, so a repeated call neither rebuilds the items nor disturbs
    // the choice.
    if (shown == items && reader_combo_->currentIndex() >= 0) return;
    reader_combo_->clear();
    reader_combo_->addItems(items);
    const int index = reader_combo_->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    reader_combo_->setCurrentIndex(index >= 0 ? index : (items.isEmpty() ? -1 : 0));
}

// Relies on set_readers putting the collective entry last. With the items A, B and "Alle Reader",
// index 1 gives B and index 2 gives A and B.
std::vector<std::string> SeriesDialog::chosen_readers() const
{
    const int index = reader_combo_->currentIndex();
    const int readers = reader_combo_->count() - 1;  // the last item is "Alle Reader"
    if (index < 0 || readers <= 0) return {};
    if (index < readers) return {reader_combo_->itemText(index).toStdString()};
    std::vector<std::string> all;
    for (int i = 0; i < readers; ++i) all.push_back(reader_combo_->itemText(i).toStdString());
    return all;
}

void SeriesDialog::row_findings(std::size_t row, const QString& findings)
{
    model_->set_findings(row, findings);
    // During a run the label may be showing the progress from rows_checked, which a recount would
    // overwrite. The findings are in the model by then and enter a later count.
    if (!running_) _update_count();
}

int SeriesDialog::numbers_last() const
{
    return numbers_spin_->value();
}

void SeriesDialog::set_numbers_last(int last)
{
    numbers_spin_->setValue(last);
}

int SeriesDialog::current_row() const
{
    const QModelIndex current = table_view_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void SeriesDialog::set_current_row(std::size_t row)
{
    // A row past the end is ignored and the selection stays as it was.
    if (row >= model_->row_count()) return;
    const QModelIndex index = model_->index(static_cast<int>(row), 0);
    // Replaces any multiple selection with this one row, so rows_to_write falls back to the
    // unwritten rows afterwards.
    table_view_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_view_->scrollTo(index);
}

// A single selected row merely marks the preview, so it does not narrow the run. With rows 0 to 4
// and row 1 written, selecting row 2 gives 0, 2, 3 and 4; selecting rows 1 and 3 gives just those,
// and row 1 is written again.
std::vector<std::size_t> SeriesDialog::rows_to_write() const
{
    // The set puts the rows in table order, since the selection model promises none.
    std::set<std::size_t> selected;
    for (const QModelIndex& index : table_view_->selectionModel()->selectedRows())
        selected.insert(static_cast<std::size_t>(index.row()));
    if (selected.size() > 1) return {selected.begin(), selected.end()};
    std::vector<std::size_t> rows;
    for (std::size_t r = 0; r < model_->row_count(); ++r)
        if (model_->state(r) != SeriesRowState::written) rows.push_back(r);
    return rows;
}

void SeriesDialog::show_message(const QString& message)
{
    message_label_->setText(message);
    message_label_->setVisible(!message.isEmpty());
}

QString SeriesDialog::message() const
{
    return message_label_->text();
}

// Clears the traces of the previous run before the first event of the new one. The flags are set
// first because _update_buttons reads them at the end.
void SeriesDialog::series_started(const std::vector<std::size_t>& rows, bool update)
{
    running_ = true;
    stopping_ = false;
    updating_ = update;
    summary_.clear();
    tag_notes_->clear();
    tag_notes_->hide();
    for (auto& [name, bar] : bars_) delete bar;
    bars_.clear();
    // Failed rows of this run lose their old error text. Failed rows outside it keep theirs, and
    // written rows keep their state until they are started.
    for (const std::size_t row : rows)
        if (model_->state(row) == SeriesRowState::failed) model_->set_state(row, SeriesRowState::open, {});
    show_message({});
    _update_buttons();
}

// The run goes on until series_finished, so running_ stays true; stopping_ merely disables Stop
// against a second click. A call without a run does nothing.
void SeriesDialog::series_stopping()
{
    if (!running_) return;
    stopping_ = true;
    show_message(tr("Die Serie hält nach dem aktuellen Tag an."));
    _update_buttons();
}

// running_ has to be false before the count is refreshed, otherwise a summary of an update would
// stay hidden.
void SeriesDialog::series_finished()
{
    running_ = false;
    stopping_ = false;
    // A row begun but neither written nor failed (the series ended meanwhile) is open again.
    for (std::size_t r = 0; r < model_->row_count(); ++r)
        if (model_->state(r) == SeriesRowState::writing) model_->set_state(r, SeriesRowState::open, {});
    // The bars stay visible after the run, emptied and showing the reader's name without a row.
    for (auto& [name, bar] : bars_) {
        bar->setRange(0, 1);
        bar->setValue(0);
        bar->setFormat(QString::fromStdString(name).replace('%', "%%"));
    }
    // Compared by text, so a message that replaced the stopping notice, such as one from
    // reader_failed, remains readable.
    if (message_label_->text() == tr("Die Serie hält nach dem aktuellen Tag an.")) show_message({});
    _update_count();
    _update_buttons();
}

void SeriesDialog::rows_checked(std::size_t done, std::size_t total)
{
    // The finished check gives the label back to the normal count; this also covers a total of 0.
    if (done >= total) {
        _update_count();
        return;
    }
    count_label_->setText(tr("Prüfe die Zeilen: %1 von %2").arg(done).arg(total));
}

void SeriesDialog::row_started(std::size_t row, const std::string& reader)
{
    model_->set_state(row, SeriesRowState::writing, tr("wird geschrieben (%1)").arg(QString::fromStdString(reader)));
    _set_reader_bar(reader, tr("Zeile %1: Verbinde…").arg(row + 1), 0, 1);
}

void SeriesDialog::row_progress(std::size_t row, const std::string& reader, const SendProgress& progress)
{
    // Frame counts are used just while frames are being sent: frame 12 of 40 gives a bar at 12 of
    // 40. Other phases show an empty bar of 0 to 1, because a range of 0 to 0 would make
    // QProgressBar show its busy animation.
    const bool transferring = progress.phase == SendProgress::Phase::transferring && progress.frames > 0;
    _set_reader_bar(reader, tr("Zeile %1: %2").arg(row + 1).arg(QString::fromStdString(progress_text(progress))),
                    transferring ? progress.frame : 0, transferring ? progress.frames : 1);
}

void SeriesDialog::row_identified(std::size_t row, const TagUid& uid)
{
    // Kept until row_written or row_failed, so that the final status text can name the tag.
    uids_[row] = uid;
    model_->set_tag(row, QString::fromStdString(uid_text(uid)));
}

void SeriesDialog::row_bound(std::size_t row, const TagUid& uid, bool current)
{
    model_->set_tag(row, QString::fromStdString(uid_text(uid)));
    model_->set_state(row, current ? SeriesRowState::current : SeriesRowState::stale,
                      current ? tr("aktuell") : tr("veraltet"));
}

// Unlike row_bound, this is a result of the running update, so the count line is refreshed.
void SeriesDialog::row_current(std::size_t row, const TagUid& uid)
{
    model_->set_tag(row, QString::fromStdString(uid_text(uid)));
    model_->set_state(row, SeriesRowState::current, tr("aktuell, nicht geschrieben"));
    _update_count();
}

void SeriesDialog::tag_skipped(const std::string& reader, const TagUid& uid, const std::string& note)
{
    tag_notes_->addItem(tr("Tag %1 (%2): %3")
                            .arg(QString::fromStdString(uid_text(uid)), QString::fromStdString(reader),
                                 QString::fromStdString(note)));
    tag_notes_->scrollToBottom();
    // As tall as its lines, up to four; the table keeps the room.
    const int lines = std::min(tag_notes_->count(), 4);
    // The height comes from the first row, which exists because a note was just added. With 6
    // notes, rows of 18 pixels and a frame of 1, it is 4 * 18 + 2 + 2 = 76.
    tag_notes_->setFixedHeight(lines * tag_notes_->sizeHintForRow(0) + 2 * tag_notes_->frameWidth() + 2);
    tag_notes_->show();
    _update_count();
}

QStringList SeriesDialog::tag_notes() const
{
    QStringList notes;
    for (int i = 0; i < tag_notes_->count(); ++i) notes << tag_notes_->item(i)->text();
    return notes;
}

// The text is stored at once but shown when no run is active; if it arrives during one,
// series_finished brings it up.
void SeriesDialog::update_summary(const QString& summary)
{
    summary_ = summary;
    _update_count();
}

// Joins the result with the UID that row_identified stored. A tag without a UID, or a row never
// identified, gets the shorter status text.
void SeriesDialog::row_written(std::size_t row, const std::string& reader, double seconds)
{
    const QString name = QString::fromStdString(reader);
    const QString time = QString::fromStdString(seconds_text(seconds));
    const auto uid = uids_.find(row);
    const bool told = uid != uids_.end() && uid->second;
    model_->set_state(row, SeriesRowState::written,
                      told ? tr("geschrieben (Tag %1, %2, %3 s)").arg(QString::fromStdString(*uid->second), name, time)
                           : tr("geschrieben (%1, %2 s)").arg(name, time));
    // A row that was never identified keeps its tag cell as it is. Erasing the entry keeps a later
    // write of this row from reporting the old tag.
    if (uid != uids_.end()) {
        model_->set_tag(row, QString::fromStdString(uid_text(uid->second)));
        uids_.erase(uid);
    }
    _set_reader_bar(reader, tr("Zeile %1: geschrieben").arg(row + 1), 1, 1);
    _update_count();
}

void SeriesDialog::row_failed(std::size_t row, const std::string& reader, const std::string& message)
{
    model_->set_state(row, SeriesRowState::failed,
                      tr("fehlgeschlagen: %1").arg(QString::fromStdString(message)));
    // The row goes to the next tag; in an update it stays bound to its own.
    if (!updating_) model_->set_tag(row, {});
    uids_.erase(row);
    // A row that failed the check before writing has no reader, and an empty name would create a
    // bar of its own.
    if (!reader.empty()) _set_reader_bar(reader, tr("Zeile %1: fehlgeschlagen").arg(row + 1), 0, 1);
    _update_count();
}

void SeriesDialog::reader_waiting(const std::string& reader, bool for_removal)
{
    _set_reader_bar(reader, for_removal ? tr("Tag abnehmen") : tr("Tag auflegen"), 0, 1);
}

// Leaves running_ and the row states alone, since other readers may still be working.
void SeriesDialog::reader_failed(const std::string& reader, const std::string& message)
{
    _set_reader_bar(reader, tr("ausgefallen"), 0, 1);
    show_message(QString::fromStdString(reader) + QStringLiteral(": ") + QString::fromStdString(message));
}

// Bars are created here alone, and wherever they are deleted bars_ is cleared too, so the map and
// the layout stay in step. Each bar belongs to reader_bars_ as its Qt parent.
QProgressBar* SeriesDialog::_reader_bar(const std::string& reader)
{
    auto found = bars_.find(reader);
    if (found != bars_.end()) return found->second;
    auto* bar = new QProgressBar(reader_bars_);
    bar->setObjectName(QString::fromStdString("series_bar " + reader));
    bar->setTextVisible(true);
    bar->setAlignment(Qt::AlignCenter);
    bar->setFixedHeight(20);
    bar->setStyleSheet(
        "QProgressBar { border: 1px solid #00378A; border-radius: 3px; background: white; color: #00378A; }"
        "QProgressBar::chunk { background: #A9C1E8; }");
    // The bars in the order of the reader names.
    const auto at = bars_.emplace(reader, bar).first;
    // The map is sorted by name, so the distance is the layout position: with bars for A and C, a
    // new B goes in at 1.
    reader_bars_layout_->insertWidget(static_cast<int>(std::distance(bars_.begin(), at)), bar);
    return bar;
}

void SeriesDialog::_set_reader_bar(const std::string& reader, const QString& text, int value, int maximum)
{
    QProgressBar* bar = _reader_bar(reader);
    // The bar would read "%p" and friends in the text.
    bar->setFormat(QString(QString::fromStdString(reader) + QStringLiteral(" · ") + text).replace(QChar(0x25), "%%"));
    // The range goes first because QProgressBar ignores a value outside it: 12 would be lost while
    // the range is still 0 to 1.
    bar->setRange(0, maximum);
    bar->setValue(value);
}

// Picks one of three texts: the summary of a finished update, the live counts of a running one, or
// the plain count. The plain one adds failures and findings when there are some, as in "3 von 10
// geschrieben, 1 fehlgeschlagen, 2 mit Befunden".
void SeriesDialog::_update_count()
{
    if (!summary_.isEmpty() && !running_) {
        count_label_->setText(summary_);
        return;
    }
    // updating_ keeps its value after the run, so running_ is tested as well.
    if (updating_ && running_) {
        count_label_->setText(tr("Aktualisieren: %1 geschrieben, %2 aktuell, %3 ohne Zeile")
                                  .arg(model_->count(SeriesRowState::written))
                                  .arg(model_->count(SeriesRowState::current))
                                  .arg(tag_notes_->count()));
        return;
    }
    const auto total = static_cast<int>(model_->row_count());
    const auto written = static_cast<int>(model_->count(SeriesRowState::written));
    const auto failed = static_cast<int>(model_->count(SeriesRowState::failed));
    QString text = tr("%1 von %2 geschrieben").arg(written).arg(total);
    if (failed > 0) text += tr(", %1 fehlgeschlagen").arg(failed);
    const auto flagged = static_cast<int>(model_->rows_with_findings());
    if (flagged > 0) text += tr(", %1 mit Befunden").arg(flagged);
    count_label_->setText(text);
}

// Has to be called after each change of running_, stopping_ or the table, since the controls do
// not follow by themselves. The sources and the reader choice are locked during a run.
void SeriesDialog::_update_buttons()
{
    start_button_->setEnabled(!running_ && model_->row_count() > 0);
    stop_button_->setEnabled(running_ && !stopping_);
    reader_combo_->setEnabled(!running_);
    register_box_->set_running(running_);
    table_button_->setEnabled(!running_);
    numbers_spin_->setEnabled(!running_);
    numbers_button_->setEnabled(!running_);
}

void SeriesDialog::reject()
{
    // Escape closes the window as its close button does.
    close();
}

// An unset may_close counts as consent. QDialog::closeEvent is not called, because it would call
// reject(), which here leads back to close().
void SeriesDialog::closeEvent(QCloseEvent* event)
{
    if (may_close && !may_close()) {
        event->ignore();
        return;
    }
    event->accept();
    // Hiding triggers hideEvent, which emits closed(), so closing and plain hiding report the same
    // way.
    hide();
}

void SeriesDialog::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Not when the editor window is minimized: the series stays open then.
    if (!event->spontaneous()) emit closed();
}

}  // namespace lumeva
