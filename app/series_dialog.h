// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/series_table_model.h"
#include "model/data_table.h"
#include "tag/send_progress.h"
#include "tag/tag_uid.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;
class QVBoxLayout;

namespace lumeva {

class SeriesRegisterBox;

// The window of a series beside the editor: the data table with a status column
// (the current row selected) and the UID of each row's tag, the reader choice,
// the register's part (key column, register, Aktualisieren), Start and Stopp, a
// bar per reader with the send's progress and the count of written rows; during
// an update the tags that got no row are listed. It shows what it is
// told; the editor window runs the series and reports each event here.
class SeriesDialog : public QDialog {
    Q_OBJECT
public:
    explicit SeriesDialog(QWidget* parent);

    // A new table (every row open); the first row becomes current.
    void set_table(std::shared_ptr<const DataTable> table, const QString& file_name);
    std::shared_ptr<const DataTable> table() const { return table_; }
    const SeriesTableModel& rows() const { return *model_; }

    // The key column, the register and the update's choices.
    SeriesRegisterBox& register_box() { return *register_box_; }
    const SeriesRegisterBox& register_box() const { return *register_box_; }

    // The readers to choose from, "Alle Reader" after them; the choice stays
    // while its reader is listed. Without a choice yet, preferred is chosen when
    // listed, else the first reader.
    void set_readers(const std::vector<std::string>& names, const QString& preferred = {});
    // The chosen reader, or every listed one for "Alle Reader"; empty without readers.
    std::vector<std::string> chosen_readers() const;

    // What the check before writing found in a row, shown in its status cell
    // while the row is open; empty when nothing.
    void row_findings(std::size_t row, const QString& findings);

    // The last number of "Nummern 1 bis N".
    int numbers_last() const;
    void set_numbers_last(int last);

    // The row the preview shows (0-based), or -1 without a table.
    int current_row() const;
    void set_current_row(std::size_t row);
    // What Start writes: the selected rows when several are selected, otherwise
    // every row not yet written; in table order.
    std::vector<std::size_t> rows_to_write() const;

    // The line below the table: why the preview shows the layout unfilled, or
    // what went wrong; hidden when empty.
    void show_message(const QString& message);
    QString message() const;

    // A series begins with these rows, or has ended. An update begins with
    // update set (the tags choose their rows).
    void series_started(const std::vector<std::size_t>& rows, bool update = false);
    void series_stopping();
    void series_finished();
    bool running() const { return running_; }

    // Of the rows to write, done have been drawn and read back before the first write.
    void rows_checked(std::size_t done, std::size_t total);
    // The events of the running series, on the GUI thread; a row that fails the
    // check before the writing has no reader.
    void row_started(std::size_t row, const std::string& reader);
    void row_progress(std::size_t row, const std::string& reader, const SendProgress& progress);
    // The row's tag is connected and told its UID (none: ohne Kennung).
    void row_identified(std::size_t row, const TagUid& uid);
    void row_written(std::size_t row, const std::string& reader, double seconds);
    void row_failed(std::size_t row, const std::string& reader, const std::string& message);
    // What the register knows of a row before an update: its tag shows the
    // row as it is now (current) or an older state of it.
    void row_bound(std::size_t row, const TagUid& uid, bool current);
    // During an update: the tag's picture is the row's already, nothing written.
    void row_current(std::size_t row, const TagUid& uid);
    // During an update: a tag that got no row (unknown, its row gone from the
    // table, bound to another layout), with the reason.
    void tag_skipped(const std::string& reader, const TagUid& uid, const std::string& note);
    QStringList tag_notes() const;
    // The update's closing lines: the counts and how many tags are still stale.
    void update_summary(const QString& summary);
    // A reader's state between rows: waiting for a tag, or for the written one to be taken away.
    void reader_waiting(const std::string& reader, bool for_removal);
    // The reader's worker ended on a failure outside a row; the others go on.
    void reader_failed(const std::string& reader, const std::string& message);

    // Asked before the window closes; false keeps it open.
    std::function<bool()> may_close;

signals:
    void current_row_changed(int row);
    // The source of the rows: a table file, or the numbers 1 to last.
    void table_requested();
    void numbers_requested(int last);
    void start_requested();
    void stop_requested();
    // The window was closed or hidden.
    void closed();

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QProgressBar* _reader_bar(const std::string& reader);
    void _set_reader_bar(const std::string& reader, const QString& text, int value, int maximum);
    void _update_count();
    void _update_buttons();

    std::shared_ptr<const DataTable> table_;
    SeriesTableModel* model_ = nullptr;
    QLabel* file_label_ = nullptr;
    QPushButton* table_button_ = nullptr;
    QSpinBox* numbers_spin_ = nullptr;
    QPushButton* numbers_button_ = nullptr;
    QTableView* table_view_ = nullptr;
    QLabel* message_label_ = nullptr;
    QListWidget* tag_notes_ = nullptr;
    SeriesRegisterBox* register_box_ = nullptr;
    QComboBox* reader_combo_ = nullptr;
    QWidget* reader_bars_ = nullptr;
    QVBoxLayout* reader_bars_layout_ = nullptr;
    std::map<std::string, QProgressBar*> bars_;
    std::map<std::size_t, TagUid> uids_;  // row -> the UID of the tag being written
    QLabel* count_label_ = nullptr;
    QPushButton* start_button_ = nullptr;
    QPushButton* stop_button_ = nullptr;
    bool running_ = false;
    bool stopping_ = false;
    bool updating_ = false;
    QString summary_;  // of the last update, until the next run
};

}  // namespace lumeva
