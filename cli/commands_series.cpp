// SPDX-License-Identifier: GPL-3.0-or-later
// The series command: one layout, a data table, one row per tag.
#include "check/row_check.h"
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/data_input.h"
#include "cli/layout_input.h"
#include "cli/results_log.h"
#include "cli/register_options.h"
#include "cli/row_selection.h"
#include "cli/series_readers.h"
#include "cli/series_rows.h"
#include "cli/standard_input.h"
#include "cli/standard_output.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"

#include "model/errors.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "render/packed_bitmaps.h"
#include "render/tag_bitmap.h"
#include "tag/pcsc_client.h"
#include "tag/series_writer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace lumeva::cli {

namespace {

// The row from which to begin: 1 … rows.
std::size_t _first_row(const ParsedArgs& p, std::size_t rows)
{
    const std::string* from = p.option("--from");
    if (!from) return 1;
    std::size_t value = 0;
    // Nine digits fit into unsigned long even where it has 32 bits, so std::stoul cannot overflow.
    // The digit test is needed because std::stoul alone would accept a sign, leading blanks or
    // trailing letters.
    bool ok = !from->empty() && from->size() <= 9;
    for (char c : *from) ok = ok && c >= '0' && c <= '9';
    if (ok) value = std::stoul(*from);
    // With 50 rows, "007" gives 7, while "0" and "51" are refused. For an empty table no value of
    // --from is valid.
    if (!ok || value < 1 || value > rows) {
        throw UsageError{fill_text(tr_text("SeriesCommand", "--from braucht eine Zeile von 1 bis %1, nicht „%2“"),
                                   {std::to_string(rows), *from})};
    }
    return value;
}

// A number series holds at most this many numbers, each of at most nine digits.
constexpr std::uint64_t MAX_COUNT_ROWS = 100'000;
constexpr std::uint64_t MAX_COUNT_NUMBER = 999'999'999;

// The table of --count FIRST-LAST (or --count LAST for 1-LAST): the column n.
DataTable _count_table(const std::string& text)
{
    // Reads plain decimal digits without a sign or blanks; "042" becomes 0, 4, 42. The limit of
    // nine digits keeps the sum far below overflow. On false, value may hold a partial number and
    // must not be used.
    const auto number = [](std::string_view digits, std::uint64_t& value) {
        if (digits.empty() || digits.size() > 9) return false;
        value = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
        }
        return true;
    };
    // first keeps its 1 when the text has no dash, so "500" means 1 to 500.
    std::uint64_t first = 1, last = 0;
    const std::size_t dash = text.find('-');
    // The text is split at the first dash. "-5" fails because the part before the dash is empty,
    // and "1-5-9" because the rest, "5-9", contains a character that is no digit.
    const bool ok = dash == std::string::npos
                        ? number(text, last)
                        : number(std::string_view(text).substr(0, dash), first) &&
                              number(std::string_view(text).substr(dash + 1), last);
    // The order matters: the numbers are unsigned, so first > last has to be ruled out before the
    // subtraction, which would otherwise wrap around. Both ends count, hence >=: 1-100000 has a
    // difference of 99999 and passes, 1-100001 is refused.
    if (!ok || first > last || last > MAX_COUNT_NUMBER || last - first >= MAX_COUNT_ROWS)
        throw UsageError{fill_text(tr_text("SeriesCommand", "--count braucht Nummern wie 1-500 (höchstens %1 "
                                                            "Nummern), nicht „%2“"),
                                   {std::to_string(MAX_COUNT_ROWS), text})};
    return number_table(first, last);
}

// The columns of the table --log-columns adds to each log line, by index.
struct LogColumns {
    // names and indexes run in parallel: entry i of both belongs to the same column, in the order
    // given by the user. The names go to the log when it is opened, the indexes pick the values of
    // each row.
    std::vector<std::string> names;
    std::vector<std::size_t> indexes;
};

// Without the option both lists are empty and the log gets no extra columns. A name the table does
// not have is refused here, before any tag is written.
LogColumns _log_columns(const ParsedArgs& p, const DataTable& table)
{
    LogColumns columns;
    const std::string* option = p.option("--log-columns");
    if (!option) return columns;
    if (!p.option("--log")) throw UsageError{tr_text("SeriesCommand", "--log-columns braucht --log DATEI")};
    // Collected for the error message alone, so that the user sees which names would have been
    // possible.
    std::string all;
    for (const auto& c : table.columns) all += (all.empty() ? "" : ", ") + c;
    std::size_t from = 0;
    for (;;) {
        // Cuts out the text up to the next comma, or to the end if there is none. " EAN , Artikel"
        // gives "EAN" and "Artikel" once the blanks are gone.
        const std::size_t comma = option->find(',', from);
        std::string name = option->substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        name.erase(0, name.find_first_not_of(' '));
        // Also right for a name of nothing but blanks: the line above has emptied it,
        // find_last_not_of returns npos, and npos + 1 wraps to 0. An empty name is then looked up
        // like any other.
        name.erase(name.find_last_not_of(' ') + 1);
        const std::size_t index = table.column_index(name);
        if (index == std::string::npos)
            throw UsageError{fill_text(tr_text("SeriesCommand", "--log-columns: Die Tabelle hat keine Spalte „%1“ "
                                                                "(Spalten: %2)"),
                                       {name, all})};
        columns.names.push_back(name);
        columns.indexes.push_back(index);
        // The loop has no other regular end: it returns after the last name or throws at the first
        // unknown one.
        if (comma == std::string::npos) return columns;
        from = comma + 1;
    }
}

// What the series tells the user, from the worker threads, one line at a time.
// With one reader the prompts are lines and the send's progress one line below
// them; with several readers on a terminal each reader has a line of its own that
// tells what it does.
class SeriesReport {
public:
    // With exactly one reader, reader_lines_ gets an empty list and progress_ does the work; with
    // several it is the other way round. log may be null and is not owned, so it must outlive the
    // report. log_values is called with the row number counted from 1.
    SeriesReport(std::size_t total, bool quiet, const std::vector<std::string>& readers, ResultsLog* log,
                 std::function<std::vector<std::string>(std::size_t row)> log_values)
        : total_(std::to_string(total)),
          quiet_(quiet),
          progress_(quiet || readers.size() != 1),
          reader_lines_(readers.size() == 1 ? std::vector<std::string>{} : readers, quiet),
          log_(log),
          log_values_(std::move(log_values))
    {
    }

    // Passes two wordings: a full line that names the reader, and a short state for a line that
    // already belongs to that reader. _note() chooses between them.
    void waiting_for_tag(const std::string& reader)
    {
        _note(reader, fill_text(tr_text("SeriesCommand", "Tag auf %1 legen …"), {reader}),
              tr_text("SeriesCommand", "Tag auflegen …"));
    }
    void waiting_for_removal(const std::string& reader)
    {
        _note(reader, fill_text(tr_text("SeriesCommand", "Tag von %1 abnehmen …"), {reader}),
              tr_text("SeriesCommand", "Tag abnehmen …"));
    }
    // Remembers the start for failed(), which is not given a duration by the writer. A new attempt
    // on the same reader overwrites the old time.
    void started(std::size_t, const std::string& reader)
    {
        const std::lock_guard lock(mutex_);
        began_[reader] = std::chrono::steady_clock::now();
    }
    // There is no test of quiet_ here, since both displays were given that setting when they were
    // built.
    void progress(std::size_t row, const std::string& reader, const SendProgress& p)
    {
        const std::lock_guard lock(mutex_);
        if (reader_lines_.active()) {
            reader_lines_.show(reader, fill_text(tr_text("SeriesCommand", "Zeile %1 %2"),
                                                 {std::to_string(row), progress_line(p, 60)}));
        } else {
            progress_.show(p);
        }
    }
    void identified(const std::string& reader, const TagUid& uid)
    {
        const std::lock_guard lock(mutex_);
        uids_[reader] = uid;
    }
    // The UID is copied in a block of its own so that the lock is released before _result() takes
    // it again. std::mutex is not recursive: holding it across that call would block the thread on
    // itself.
    void written(std::size_t row, const std::string& reader, double seconds)
    {
        TagUid uid;
        {
            const std::lock_guard lock(mutex_);
            uid = uids_[reader];
        }
        // Not every tag yields a UID; without one the text leaves the tag out instead of showing
        // an empty place.
        const std::string text =
            uid ? fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: geschrieben (Tag %3, %4, %5 s)"),
                            {std::to_string(row), total_, *uid, reader, seconds_text(seconds)})
                : fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: geschrieben (%3, %4 s)"),
                            {std::to_string(row), total_, reader, seconds_text(seconds)});
        _result(text, row, reader, true, seconds, "");
    }
    // A failure of the register is kept in the same field as one of the log or of stdout, so the
    // command returns the failure code even if all rows were written. The message that came first
    // is kept.
    void register_failed(const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        progress_.clear();
        if (!output_failure_) output_failure_ = message;
        std::cerr << message << std::endl;
    }
    // Once the user has asked to stop, the text no longer promises a repeat on the next tag.
    void failed(std::size_t row, const std::string& reader, const std::string& message, bool stopping)
    {
        const std::string text =
            stopping ? fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: fehlgeschlagen (%3: %4)"),
                                 {std::to_string(row), total_, reader, message})
                     : fill_text(tr_text("SeriesCommand",
                                         "Zeile %1 von %2: fehlgeschlagen (%3: %4): wird auf dem nächsten Tag wiederholt"),
                                 {std::to_string(row), total_, reader, message});
        double seconds = 0;
        {
            const std::lock_guard lock(mutex_);
            // find() is used because operator[] would insert a zero time point and the duration
            // would then be the time since the start of the clock. If no start is known, the
            // duration stays 0.
            if (const auto at = began_.find(reader); at != began_.end())
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - at->second).count();
        }
        _result(text, row, reader, false, seconds, message);
    }
    // Printed even under --quiet. The displays are cleared first, then the line goes out, and last
    // the reader's own line is drawn again, so that its failed state stays visible below the text.
    void reader_failed(const std::string& reader, const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        _clear();
        const std::string text = fill_text(tr_text("SeriesCommand", "%1 fällt aus: %2"), {reader, message});
        std::cerr << text << std::endl;
        reader_lines_.show(reader, fill_text(tr_text("SeriesCommand", "fällt aus: %1"), {message}));
    }
    // Called from the stop handler while the workers may still be reporting, so it needs the lock
    // like they do.
    void stopping()
    {
        const std::lock_guard lock(mutex_);
        _clear();
        std::cerr << tr_text("SeriesCommand", "Angehalten: die Serie endet nach den Tags, die gerade geschrieben werden.")
                  << std::endl;
    }
    // Takes the progress off the terminal before the closing lines.
    void finish()
    {
        const std::lock_guard lock(mutex_);
        _clear();
    }
    // The first failure to write the log or the results; the series stops on it.
    std::optional<std::string> output_failure()
    {
        // Returns a copy made under the lock, because another worker may be setting the failure at
        // this moment.
        const std::lock_guard lock(mutex_);
        return output_failure_;
    }

private:
    // The caller must hold mutex_. Clears both displays, so callers need not know which of the two
    // is in use.
    void _clear()
    {
        progress_.clear();
        reader_lines_.clear();
    }
    // A prompt: a line of its own, or with a line per reader that reader's state.
    void _note(const std::string& reader, const std::string& line, const std::string& state)
    {
        // Under --quiet prompts are dropped altogether, including the state on a reader's own
        // line.
        if (quiet_) return;
        const std::lock_guard lock(mutex_);
        if (reader_lines_.active()) {
            reader_lines_.show(reader, state);
            return;
        }
        progress_.clear();
        std::cerr << line << std::endl;
    }
    // The log line comes first and is on the disk before the result is printed:
    // a closed stdout (a pipe whose reader is gone) must not cost a written tag
    // its line.
    void _result(const std::string& text, std::size_t row, const std::string& reader, bool written, double seconds,
                 const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        _clear();
        // log_values_ is called inside the try block too, so an exception while collecting the
        // values is reported like a failed write and does not leave the worker thread.
        if (log_ && !output_failure_) {
            try {
                log_->add(row, reader, written, seconds, message, log_values_(row));
            } catch (const std::exception& e) {
                // _failed() takes no lock of its own, as mutex_ is already held here.
                _failed(e.what());
            }
        }
        // After the first failed write stdout is left alone, which saves an error message for each
        // further result. A failure of the log does not set this flag, so results are still
        // printed then.
        if (stdout_broken_) return;
        try {
            write_stdout(text + "\n");
        } catch (const std::exception& e) {
            stdout_broken_ = true;
            _failed(e.what());
        }
    }
    // The caller must hold mutex_. The first message is kept for output_failure(); later ones are
    // still printed.
    void _failed(const std::string& message)
    {
        if (!output_failure_) output_failure_ = message;
        std::cerr << message << std::endl;
    }

    // Guards the displays, the log, the two maps and the failure state, which the worker threads
    // share. It also keeps whole lines together on stderr and stdout.
    std::mutex mutex_;
    const std::string total_;
    const bool quiet_;
    TerminalProgress progress_;
    ReaderProgressLines reader_lines_;
    // Null without --log. The object belongs to _series(), which creates it before the report.
    ResultsLog* log_;
    std::function<std::vector<std::string>(std::size_t row)> log_values_;
    // Reader to the time at which its current row was started.
    std::map<std::string, std::chrono::steady_clock::time_point> began_;
    std::optional<std::string> output_failure_;
    // Kept apart from output_failure_, because a failed log must not silence the results on
    // stdout.
    bool stdout_broken_ = false;
    std::map<std::string, TagUid> uids_;  // reader -> the tag on it
};

// "--from N" for the first unwritten row, and the rows after it already written;
// "--rows …" with the unwritten rows when the run chose its rows with --rows.
std::string _resume_hint(const SeriesOutcome& outcome, bool chosen_rows)
{
    // outcome.unwritten must not be empty, which the caller checks. The rows are sorted in a copy,
    // since with several readers and repeated rows their order need not be ascending.
    if (chosen_rows) {
        std::vector<std::size_t> unwritten = outcome.unwritten;
        std::sort(unwritten.begin(), unwritten.end());
        return fill_text(tr_text("SeriesCommand", "Fortsetzen mit --rows %1"), {row_list_text(unwritten)});
    }
    // With the rows 4 and 7 unwritten and 1, 2, 3, 5, 6 written, the hint is --from 4, followed by
    // the note that 5 and 6 will be written again.
    std::size_t first = outcome.unwritten.front();
    for (std::size_t row : outcome.unwritten) first = std::min(first, row);
    std::string again;
    for (std::size_t row : outcome.written) {
        if (row > first) again += (again.empty() ? "" : ", ") + std::to_string(row);
    }
    std::string hint = fill_text(tr_text("SeriesCommand", "Fortsetzen mit --from %1"), {std::to_string(first)});
    if (!again.empty()) {
        hint += fill_text(tr_text("SeriesCommand", " (die schon geschriebenen Zeilen %1 werden dabei wiederholt)"),
                          {again});
    }
    return hint;
}

// Everything that can be refused is refused first: arguments, files, fields, then the rows
// themselves. After that the register, the log and the readers are opened and the writer runs. Row
// numbers count from 1 here, as the user sees them; access to the table subtracts 1.
int _series(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(
        args, {"--reader", "--from", "--rows", "--log", "--log-columns", "--key", "--register", "--count"},
        {"--all-readers", "--force", "--quiet"});
    const std::string* count = p.option("--count");
    if (count && p.positional.size() != 1) {
        throw UsageError{tr_text("SeriesCommand", "Mit --count eine Layout-Datei und keine Tabelle erwartet")};
    }
    if (!count && p.positional.size() != 2) {
        throw UsageError{tr_text("SeriesCommand", "Eine Layout-Datei und eine Tabelle erwartet")};
    }
    if (p.flag("--all-readers") && p.option("--reader")) {
        throw UsageError{tr_text("SeriesCommand", "--reader und --all-readers schließen einander aus")};
    }
    if (p.option("--from") && p.option("--rows")) {
        throw UsageError{tr_text("SeriesCommand", "--from und --rows schließen einander aus")};
    }
    // Either option brings the register into play, and its check of the inputs then replaces the
    // plain one for standard input.
    if (p.option("--key") || p.option("--register")) {
        check_register_inputs(p.positional);
    } else {
        check_one_standard_input(p.positional);
    }
    std::optional<RowSelection> selection;
    // The text of --rows is parsed before any file is loaded. Which rows it selects is settled
    // further down, when the size of the table is known.
    if (const std::string* rows = p.option("--rows")) selection = RowSelection::parse(*rows);
    const ObjectStore store = store_from_document(load_layout_document(p.positional[0]));
    const DataTable table = count ? _count_table(*count) : load_data_table(p.positional[1]);
    const LogColumns log_columns = _log_columns(p, table);
    std::vector<std::size_t> rows;
    if (selection) {
        rows = selection->rows(table.rows.size());
    } else {
        // --from 48 with 50 rows gives 48, 49, 50. For an empty table the start is 1, the
        // condition fails at once and the list stays empty.
        for (std::size_t row = _first_row(p, table.rows.size()); row <= table.rows.size(); ++row) rows.push_back(row);
    }
    check_layout_fields(store, table);

    // Every row is checked (filled, drawn, its codes read back, its texts
    // measured against the tag) before any reader is asked. A row with findings
    // stops the series before anything is written; with --force every row is
    // written as drawn (without the objects that cannot be drawn), and the
    // findings are told first.
    std::vector<std::size_t> table_rows;
    // The check works with indexes from 0: row 1 of the user is table.rows[0].
    for (const std::size_t row : rows) table_rows.push_back(row - 1);
    std::optional<PackedBitmaps> kept_rows = check_series_rows(store, table, table_rows, p.flag("--force"));
    // Returns before the register and the log are opened, so a series ended by findings leaves
    // both untouched.
    if (!kept_rows) return EXIT_FAILURE_MESSAGE;
    PackedBitmaps& checked = *kept_rows;

    // With a key column or a register, every written tag is bound to its row there.
    std::optional<RegisterSession> session;
    // --register alone is enough. The session then gets no column name, and the tags are bound to
    // the number of their row.
    if (p.option("--key") || p.option("--register")) {
        const std::string* key = p.option("--key");
        session.emplace(open_named_register(p), p.positional[0], layout_fields(store), table, key ? *key : "",
                        DEFAULT_CLAIM_SECONDS);
    }

    std::unique_ptr<ResultsLog> log;
    // The log is opened before the readers are asked, so a file that cannot be used shows up
    // before the first tag. Its column names come from the same object that later supplies the
    // values.
    if (const std::string* path = p.option("--log")) log = std::make_unique<ResultsLog>(*path, log_columns.names);
    const std::vector<std::string> readers = series_readers(p);

    // A failed row is offered again on the next tag: its bitmap stays kept.
    std::mutex drawing;
    SeriesJob job;
    job.readers = readers;
    job.rows = rows;
    // Called for the row a worker is about to write, counted from 1. The lock keeps two readers
    // from looking up or drawing at the same time; a row without a kept bitmap is drawn again.
    job.bitmap_of_row = [&](std::size_t row) {
        const std::lock_guard lock(drawing);
        if (auto kept = checked.get(row - 1)) return std::move(*kept);
        return redraw_series_row(store, table, row - 1);
    };
    // Atomic because several readers can record tags at the same time.
    std::atomic<std::size_t> without_uid = 0;
    if (session) {
        job.record_written = [&](std::size_t row, const TagUid& uid, const std::string& reader,
                                 const std::vector<std::uint8_t>& bitmap) {
            // Stands before the counter: if recording throws, the tag is not counted as one the
            // register knows without a UID. The bitmap handed over is the one of this write, which
            // lets a later update tell whether the picture has changed.
            session->record(row - 1, uid, reader, bitmap);
            if (!uid) ++without_uid;
        };
    }
    // The total is the size of the whole table, not the number of chosen rows, so row 48 reads "48
    // von 50" even when the series starts there. The function picks the extra log values of a row
    // from the table.
    SeriesReport report(table.rows.size(), p.flag("--quiet"), readers, log.get(), [&](std::size_t row) {
        std::vector<std::string> values;
        for (const std::size_t column : log_columns.indexes) values.push_back(table.rows[row - 1][column]);
        return values;
    });
    // The handlers need the writer, but the writer is built from the handlers. The pointer breaks
    // this circle: it is null while they are defined and is set before start().
    SeriesWriter* series = nullptr;
    std::mutex finish_mutex;
    std::optional<SeriesOutcome> outcome;
    SeriesEvents events;
    events.waiting_for_tag = [&](const std::string& r) { report.waiting_for_tag(r); };
    events.waiting_for_removal = [&](const std::string& r) { report.waiting_for_removal(r); };
    events.row_started = [&](std::size_t row, const std::string& r) { report.started(row, r); };
    events.progress = [&](std::size_t row, const std::string& r, const SendProgress& s) { report.progress(row, r, s); };
    events.tag_identified = [&](std::size_t, const std::string& r, const TagUid& uid) { report.identified(r, uid); };
    events.series_failed = [&](const std::string& message) { report.register_failed(message); };
    // The result is reported first, then checked: if the log, stdout or the register has failed,
    // the series stops instead of writing tags whose results would be lost.
    events.row_written = [&](std::size_t row, const std::string& r, double seconds) {
        report.written(row, r, seconds);
        if (report.output_failure()) series->stop();
    };
    // Set by the stop handler and read by the workers, hence atomic. It has to be declared before
    // the handler for failed rows, which captures it.
    std::atomic<bool> stop_asked = false;
    events.row_failed = [&](std::size_t row, const std::string& r, const std::string& message) {
        report.failed(row, r, message, stop_asked);
        if (report.output_failure()) series->stop();
    };
    events.reader_failed = [&](const std::string& r, const std::string& message) { report.reader_failed(r, message); };
    // Hands over the final lists of written and unwritten rows. They are copied, since the
    // argument is a reference that belongs to the caller.
    events.finished = [&](const SeriesOutcome& o) {
        const std::lock_guard lock(finish_mutex);
        outcome = o;
    };
    SeriesWriter writer(job, events);
    // Has to be done before start(), because from then on a handler may call stop() through this
    // pointer.
    series = &writer;
    {
        // exchange() returns the old value, so the message appears once however often Ctrl+C is
        // pressed, while stop() is passed on each time. The block ends the handling of signals
        // before the closing lines are printed.
        StopSignals signals([&] {
            if (!stop_asked.exchange(true)) report.stopping();
            writer.stop();
        });
        writer.start();
        writer.wait();
    }
    // Without this the closing lines would mix with what is left of the progress display.
    report.finish();

    // Read without the lock, since wait() has returned and the workers are done. If no outcome was
    // delivered, an empty one stands in.
    const SeriesOutcome result = outcome.value_or(SeriesOutcome{});
    // Counted against the chosen rows, unlike the line for each row: --from 48 with 50 rows ends
    // with "3 von 3".
    std::cerr << fill_text(tr_text("SeriesCommand", "%1 von %2 Zeilen geschrieben."),
                           {std::to_string(result.written.size()), std::to_string(rows.size())})
              << std::endl;
    // The hint repeats the way the rows were chosen: with --rows it lists exactly the unwritten
    // ones, otherwise it names a row to start from.
    if (!result.unwritten.empty()) std::cerr << _resume_hint(result, selection.has_value()) << std::endl;
    // Such tags are bound to nothing: the user must know before relying on an update.
    if (without_uid > 0) {
        std::cerr << (without_uid == 1
                          ? tr_text("SeriesCommand", "1 Tag ohne Kennung: das Register kennt ihn nur nach Zeit und "
                                                     "Reader, ein Update erkennt ihn nicht.")
                          : fill_text(tr_text("SeriesCommand", "%1 Tags ohne Kennung: das Register kennt sie nur nach "
                                                               "Zeit und Reader, ein Update erkennt sie nicht."),
                                      {std::to_string(without_uid)}))
                  << std::endl;
    }
    // Both conditions are needed: a series can have written all its rows and still have failed to
    // log, print or record a result.
    return result.unwritten.empty() && !report.output_failure() ? EXIT_OK : EXIT_FAILURE_MESSAGE;
}

}  // namespace

// Supplies the one entry of this command: name, short description, help text and the function to
// run. The help describes the behaviour of _series() and the format of the log in detail, so
// changes to either have to be carried over here.
std::vector<Command> series_commands()
{
    return {
        {"series", tr_text("SeriesCommand", "ein Layout mit den Zeilen einer Tabelle auf eine Reihe von Tags schreiben"),
         tr_text("SeriesCommand",
                 "Aufruf: lumeva-cli series LAYOUT (DATEN.csv | --count VON-BIS)\n"
                 "                         [--reader NAME | --all-readers]\n"
                 "                         [--from ZEILE | --rows ZEILEN] [--log ERGEBNISSE.csv\n"
                 "                         [--log-columns SPALTEN]] [--key SPALTE]\n"
                 "                         [--register REGISTER] [--force] [--quiet]\n"
                 "Schreibt je Datenzeile der Tabelle einen Tag: Die Felder {{Name}} des Layouts werden\n"
                 "mit der Zeile gefüllt (die erste Zeile nach der Kopfzeile ist 1). LAYOUT oder\n"
                 "DATEN.csv - liest von der Standardeingabe. Ein Feld darf ein Format haben:\n"
                 "{{Preis:0,00}} (zwei Nachkommastellen mit Komma), {{Preis:0.00}} (mit Punkt),\n"
                 "{{Nr:0000}} (mindestens vier Ziffern), {{Preis:€}} (\"1.299,00 €\"); die Zahl wird\n"
                 "aus \"1,99\", \"1.99\", \"1,99 €\" oder \"1.299,00\" gelesen (ein einzelner Punkt vor\n"
                 "genau drei Ziffern trennt Tausender: \"1.299\" ist 1299). {{heute}} ist das Datum\n"
                 "des Schreibens, {{heute:TT.MM.JJ}} oder {{heute:JJJJ-MM-TT}} in anderer Form.\n"
                 "Vor dem ersten Tag wird jedes Feld gegen die Spalten der Tabelle geprüft und jede\n"
                 "Zeile wie bei lumeva-cli check --data geprüft: gezeichnet, ihre Codes gelesen, ihre\n"
                 "Werte gegen ihre Formate und ihre Texte gegen den Rand. Gibt es einen Befund (ein\n"
                 "Code nicht lesbar, ohne Inhalt oder in wissenschaftlicher Schreibweise, ein Objekt,\n"
                 "das sich nicht zeichnen lässt, ein Text über dem Rand …), nennt die Serie jeden in\n"
                 "einer Zeile und endet, bevor etwas geschrieben wird (--force schreibt trotzdem, ohne\n"
                 "die Objekte, die sich nicht zeichnen lassen).\n"
                 "Dann wartet es, bis ein Tag auf dem Reader liegt, schreibt die nächste Zeile, meldet\n"
                 "\"Zeile 3 von 50: geschrieben (READER, 3,7 s)\" und wartet, bis der Tag abgenommen\n"
                 "ist. Eine Zeile gilt nur als geschrieben, wenn alle 75 Rahmen mit 90 00 beantwortet\n"
                 "wurden; eine fehlgeschlagene Zeile (Tag zu früh abgenommen, Fehlerstatus) wird auf\n"
                 "dem nächsten Tag wiederholt.\n"
                 "\n"
                 "  --count VON-BIS   statt einer Tabelle die Nummern VON bis BIS, z. B. 1-500 (oder\n"
                 "                    nur BIS für 1 bis BIS): {{n}} ist die laufende Nummer, etwa\n"
                 "                    {{n:0000}} für Inventarnummern und Karten; Zeile 1 ist die\n"
                 "                    Nummer VON\n"
                 "  --reader NAME     auf diesem Reader (Vorgabe: der erste gemeldete Reader)\n"
                 "  --all-readers     auf allen Readern zugleich: jeder nimmt die nächste Zeile, sobald\n"
                 "                    ein Tag auf ihm liegt; keine Zeile wird doppelt geschrieben. Auf\n"
                 "                    einem Terminal zeigt je Reader eine Zeile, was er gerade tut\n"
                 "  --from ZEILE      mit dieser Zeile beginnen (zum Fortsetzen)\n"
                 "  --rows ZEILEN     nur diese Zeilen schreiben, z. B. 7,12,30-35\n"
                 "  --log DATEI       jedes Ergebnis als Zeile an diese CSV-Datei anhängen, mit der\n"
                 "                    Kopfzeile row,reader,result,time,seconds,message: result ist\n"
                 "                    written oder failed, time die UTC-Zeit nach ISO 8601\n"
                 "                    (2026-12-21T04:30:12Z), seconds die Dauer mit Dezimalpunkt,\n"
                 "                    auch bei einer fehlgeschlagenen Zeile. Eine Datei mit anderer\n"
                 "                    Kopfzeile wird nicht ergänzt\n"
                 "  --log-columns SPALTEN\n"
                 "                    diese Spalten der Tabelle (durch Kommas getrennt, z. B.\n"
                 "                    EAN,Artikel) mit den Werten der Zeile an jede Zeile des\n"
                 "                    Protokolls anhängen\n"
                 "  --key SPALTE      jeden geschriebenen Tag (an seiner UID) im Register an den\n"
                 "                    Schlüssel seiner Zeile in dieser Spalte binden, z. B. EAN;\n"
                 "                    lumeva-cli update schreibt die Tags später neu\n"
                 "  --register REG    das Register: eine SQLite-Datei oder postgresql://…\n"
                 "                    (Vorgabe mit --key: register.sqlite im Datenordner des\n"
                 "                    Benutzers; ohne --key bindet es an die Nummer der Zeile)\n"
                 "  --force           auch Zeilen mit Befunden schreiben\n"
                 "  --quiet           keine Aufforderungen und keine Fortschrittszeile\n"
                 "\n"
                 "Die Ergebnisse gehen auf die Standardausgabe, Aufforderungen (\"Tag auf … legen …\")\n"
                 "und der Fortschritt auf die Standardfehlerausgabe. Strg+C (oder SIGTERM) hält nach\n"
                 "den Tags an, die gerade geschrieben werden, und nennt, wie es weitergeht (--from,\n"
                 "oder --rows mit den übrigen Zeilen). Jedes Ergebnis steht im Protokoll (--log),\n"
                 "bevor es ausgegeben wird; lässt sich die Standardausgabe nicht mehr schreiben (etwa\n"
                 "hinter | head), endet die Serie ebenso nach den Tags, die gerade geschrieben werden.\n"
                 "Rückgabewert 0, wenn alle Zeilen geschrieben und ausgegeben sind, sonst 1.\n"),
         _series},
    };
}

}  // namespace lumeva::cli
