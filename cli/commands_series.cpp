// SPDX-License-Identifier: GPL-3.0-or-later
// The series command: one layout, a data table, one row per tag.
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/data_input.h"
#include "cli/layout_input.h"
#include "cli/results_log.h"
#include "cli/register_options.h"
#include "cli/series_readers.h"
#include "cli/standard_output.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"

#include "model/errors.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "render/tag_bitmap.h"
#include "tag/pcsc_client.h"
#include "tag/series_writer.h"

#include <atomic>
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
    bool ok = !from->empty() && from->size() <= 9;
    for (char c : *from) ok = ok && c >= '0' && c <= '9';
    if (ok) value = std::stoul(*from);
    if (!ok || value < 1 || value > rows) {
        throw UsageError{fill_text(tr_text("SeriesCommand", "--from braucht eine Zeile von 1 bis %1, nicht „%2“"),
                                   {std::to_string(rows), *from})};
    }
    return value;
}

// What the series tells the user, from the worker threads, one line at a time.
class SeriesReport {
public:
    SeriesReport(std::size_t total, bool quiet, bool one_reader, ResultsLog* log)
        : total_(std::to_string(total)), quiet_(quiet), progress_(quiet || !one_reader), log_(log)
    {
    }

    void waiting_for_tag(const std::string& reader)
    {
        _note(fill_text(tr_text("SeriesCommand", "Tag auf %1 legen …"), {reader}));
    }
    void waiting_for_removal(const std::string& reader)
    {
        _note(fill_text(tr_text("SeriesCommand", "Tag von %1 abnehmen …"), {reader}));
    }
    void progress(const SendProgress& p)
    {
        const std::lock_guard lock(mutex_);
        progress_.show(p);
    }
    void identified(const std::string& reader, const TagUid& uid)
    {
        const std::lock_guard lock(mutex_);
        uids_[reader] = uid;
    }
    void written(std::size_t row, const std::string& reader, double seconds)
    {
        TagUid uid;
        {
            const std::lock_guard lock(mutex_);
            uid = uids_[reader];
        }
        const std::string text =
            uid ? fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: geschrieben (Tag %3, %4, %5 s)"),
                            {std::to_string(row), total_, *uid, reader, seconds_text(seconds)})
                : fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: geschrieben (%3, %4 s)"),
                            {std::to_string(row), total_, reader, seconds_text(seconds)});
        _result(text, row, reader, true, seconds, "");
    }
    void register_failed(const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        progress_.clear();
        if (!output_failure_) output_failure_ = message;
        std::cerr << message << std::endl;
    }
    void failed(std::size_t row, const std::string& reader, const std::string& message, bool stopping)
    {
        const std::string text =
            stopping ? fill_text(tr_text("SeriesCommand", "Zeile %1 von %2: fehlgeschlagen (%3: %4)"),
                                 {std::to_string(row), total_, reader, message})
                     : fill_text(tr_text("SeriesCommand",
                                         "Zeile %1 von %2: fehlgeschlagen (%3: %4): wird auf dem nächsten Tag wiederholt"),
                                 {std::to_string(row), total_, reader, message});
        _result(text, row, reader, false, 0, message);
    }
    void reader_failed(const std::string& reader, const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        progress_.clear();
        std::cerr << fill_text(tr_text("SeriesCommand", "%1 fällt aus: %2"), {reader, message}) << std::endl;
    }
    void stopping()
    {
        _note(tr_text("SeriesCommand", "Angehalten: die Serie endet nach den Tags, die gerade geschrieben werden."),
              true);
    }
    // The first failure to write the log or the results; the series stops on it.
    std::optional<std::string> output_failure()
    {
        const std::lock_guard lock(mutex_);
        return output_failure_;
    }

private:
    void _note(const std::string& text, bool always = false)
    {
        if (quiet_ && !always) return;
        const std::lock_guard lock(mutex_);
        progress_.clear();
        std::cerr << text << std::endl;
    }
    // The log line comes first and is on the disk before the result is printed:
    // a closed stdout (a pipe whose reader is gone) must not cost a written tag
    // its line.
    void _result(const std::string& text, std::size_t row, const std::string& reader, bool written, double seconds,
                 const std::string& message)
    {
        const std::lock_guard lock(mutex_);
        progress_.clear();
        if (log_ && !output_failure_) {
            try {
                log_->add(row, reader, written, seconds, message);
            } catch (const std::exception& e) {
                _failed(e.what());
            }
        }
        if (stdout_broken_) return;
        try {
            write_stdout(text + "\n");
        } catch (const std::exception& e) {
            stdout_broken_ = true;
            _failed(e.what());
        }
    }
    void _failed(const std::string& message)
    {
        if (!output_failure_) output_failure_ = message;
        std::cerr << message << std::endl;
    }

    std::mutex mutex_;
    const std::string total_;
    const bool quiet_;
    TerminalProgress progress_;
    ResultsLog* log_;
    std::optional<std::string> output_failure_;
    bool stdout_broken_ = false;
    std::map<std::string, TagUid> uids_;  // reader -> the tag on it
};

// "--from N" for the first unwritten row, and the rows after it already written.
std::string _resume_hint(const SeriesOutcome& outcome)
{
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

int _series(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {"--reader", "--from", "--log", "--key", "--register"},
                                    {"--all-readers", "--force", "--quiet"});
    if (p.positional.size() != 2) {
        throw UsageError{tr_text("SeriesCommand", "Eine Layout-Datei und eine Tabelle erwartet")};
    }
    if (p.flag("--all-readers") && p.option("--reader")) {
        throw UsageError{tr_text("SeriesCommand", "--reader und --all-readers schließen einander aus")};
    }
    const ObjectStore store = store_from_document(load_layout_document(p.positional[0]));
    const DataTable table = load_data_table(p.positional[1]);
    check_layout_fields(store, table);
    const std::size_t first = _first_row(p, table.rows.size());

    // Every row is drawn, and its codes read back, before any reader is asked.
    // An object that cannot be drawn fails its row like an unreadable code; with
    // --force the row is written without it, and the check names it (and a
    // barcode drawn as a placeholder) once.
    const FailedObjectsRule refuse{
        false, tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt ohne diese Objekte."), ""};
    auto row_picture = [&](std::size_t row, bool check, bool force_note = false) {
        const std::string prefix = fill_text(tr_text("SeriesCommand", "Zeile %1: "), {std::to_string(row)});
        // The filling's own messages name the row already.
        const ObjectStore filled = fill_layout_fields(store, table, row - 1);
        std::vector<ObjectProblem> failed;
        RgbImage picture = check ? compose_store(filled, prefix, refuse) : compose_store(filled, prefix, failed);
        if (force_note) {
            std::cerr << object_problem_lines(failed, prefix);
            if (const std::string note = placeholder_note(filled); !note.empty()) std::cerr << prefix << note;
        }
        if (check) {
            const std::vector<CodeVerdict> verdicts = check_layout_codes(filled, picture, prefix);
            const std::string problems = unreadable_messages(verdicts);
            if (!problems.empty()) {
                throw LumevaError(prefix + problems +
                                  tr_text("SeriesCommand", "Nichts geschrieben; --force schreibt trotzdem."));
            }
        }
        return picture;
    };
    std::vector<std::size_t> rows;
    for (std::size_t row = first; row <= table.rows.size(); ++row) {
        row_picture(row, !p.flag("--force"), p.flag("--force"));
        rows.push_back(row);
    }

    // With a key column or a register, every written tag is bound to its row there.
    std::optional<RegisterSession> session;
    if (p.option("--key") || p.option("--register")) {
        const std::string* key = p.option("--key");
        session.emplace(open_named_register(p), p.positional[0], layout_fields(store), table, key ? *key : "",
                        DEFAULT_CLAIM_SECONDS);
    }

    std::unique_ptr<ResultsLog> log;
    if (const std::string* path = p.option("--log")) log = std::make_unique<ResultsLog>(*path);
    const std::vector<std::string> readers = series_readers(p);

    // The pictures are drawn again when their tag is there, one at a time, rather
    // than kept: a long table would otherwise hold megabytes of bitmaps.
    std::mutex drawing;
    SeriesJob job;
    job.readers = readers;
    job.rows = rows;
    job.bitmap_of_row = [&](std::size_t row) {
        const std::lock_guard lock(drawing);
        return image_to_dmn_bytes(row_picture(row, false));
    };
    if (session) {
        job.record_written = [&](std::size_t row, const TagUid& uid, const std::string& reader,
                                 const std::vector<std::uint8_t>& bitmap) {
            session->record(row - 1, uid, reader, bitmap);
        };
    }
    SeriesReport report(table.rows.size(), p.flag("--quiet"), readers.size() == 1, log.get());
    SeriesWriter* series = nullptr;
    std::mutex finish_mutex;
    std::optional<SeriesOutcome> outcome;
    SeriesEvents events;
    events.waiting_for_tag = [&](const std::string& r) { report.waiting_for_tag(r); };
    events.waiting_for_removal = [&](const std::string& r) { report.waiting_for_removal(r); };
    events.progress = [&](std::size_t, const std::string&, const SendProgress& s) { report.progress(s); };
    events.tag_identified = [&](std::size_t, const std::string& r, const TagUid& uid) { report.identified(r, uid); };
    events.series_failed = [&](const std::string& message) { report.register_failed(message); };
    events.row_written = [&](std::size_t row, const std::string& r, double seconds) {
        report.written(row, r, seconds);
        if (report.output_failure()) series->stop();
    };
    std::atomic<bool> stop_asked = false;
    events.row_failed = [&](std::size_t row, const std::string& r, const std::string& message) {
        report.failed(row, r, message, stop_asked);
        if (report.output_failure()) series->stop();
    };
    events.reader_failed = [&](const std::string& r, const std::string& message) { report.reader_failed(r, message); };
    events.finished = [&](const SeriesOutcome& o) {
        const std::lock_guard lock(finish_mutex);
        outcome = o;
    };
    SeriesWriter writer(job, events);
    series = &writer;
    {
        StopSignals signals([&] {
            if (!stop_asked.exchange(true)) report.stopping();
            writer.stop();
        });
        writer.start();
        writer.wait();
    }

    const SeriesOutcome result = outcome.value_or(SeriesOutcome{});
    std::cerr << fill_text(tr_text("SeriesCommand", "%1 von %2 Zeilen geschrieben."),
                           {std::to_string(result.written.size()), std::to_string(rows.size())})
              << std::endl;
    if (!result.unwritten.empty()) std::cerr << _resume_hint(result) << std::endl;
    return result.unwritten.empty() && !report.output_failure() ? EXIT_OK : EXIT_FAILURE_MESSAGE;
}

}  // namespace

std::vector<Command> series_commands()
{
    return {
        {"series", tr_text("SeriesCommand", "ein Layout mit den Zeilen einer Tabelle auf eine Reihe von Tags schreiben"),
         tr_text("SeriesCommand",
                 "Aufruf: lumeva-cli series LAYOUT DATEN.csv [--reader NAME | --all-readers] [--from ZEILE]\n"
                 "                         [--log ERGEBNISSE.csv] [--key SPALTE] [--register REGISTER]\n"
                 "                         [--force] [--quiet]\n"
                 "Schreibt je Datenzeile der Tabelle einen Tag: Die Felder {{Name}} des Layouts werden\n"
                 "mit der Zeile gefüllt (die erste Zeile nach der Kopfzeile ist 1). Vor dem ersten Tag\n"
                 "wird jedes Feld gegen die Spalten der Tabelle geprüft und jede Zeile gezeichnet und\n"
                 "ihre Codes wie bei lumeva-cli check gelesen: ist einer nicht lesbar oder lässt sich\n"
                 "ein Objekt nicht zeichnen (\"Bild 2 kann nicht gelesen werden: …\"), endet die Serie,\n"
                 "bevor etwas geschrieben wird, und nennt die Zeile (--force schreibt trotzdem, ohne\n"
                 "die Objekte, die sich nicht zeichnen lassen).\n"
                 "Dann wartet es, bis ein Tag auf dem Reader liegt, schreibt die nächste Zeile, meldet\n"
                 "\"Zeile 3 von 50: geschrieben (READER, 3,7 s)\" und wartet, bis der Tag abgenommen\n"
                 "ist. Eine Zeile gilt nur als geschrieben, wenn alle 75 Rahmen mit 90 00 beantwortet\n"
                 "wurden; eine fehlgeschlagene Zeile (Tag zu früh abgenommen, Fehlerstatus) wird auf\n"
                 "dem nächsten Tag wiederholt.\n"
                 "\n"
                 "  --reader NAME     auf diesem Reader (Vorgabe: der erste gemeldete Reader)\n"
                 "  --all-readers     auf allen Readern zugleich: jeder nimmt die nächste Zeile, sobald\n"
                 "                    ein Tag auf ihm liegt; keine Zeile wird doppelt geschrieben\n"
                 "  --from ZEILE      mit dieser Zeile beginnen (zum Fortsetzen)\n"
                 "  --log DATEI       jedes Ergebnis als Zeile an diese CSV-Datei anhängen (Zeile,\n"
                 "                    Reader, Ergebnis, Zeit, Sekunden, Meldung)\n"
                 "  --key SPALTE      jeden geschriebenen Tag (an seiner UID) im Register an den\n"
                 "                    Schlüssel seiner Zeile in dieser Spalte binden, z. B. EAN;\n"
                 "                    lumeva-cli update schreibt die Tags später neu\n"
                 "  --register REG    das Register: eine SQLite-Datei oder postgresql://…\n"
                 "                    (Vorgabe mit --key: register.sqlite im Datenordner des\n"
                 "                    Benutzers; ohne --key bindet es an die Nummer der Zeile)\n"
                 "  --force           auch Zeilen mit nicht lesbaren Codes oder Objekten schreiben\n"
                 "  --quiet           keine Aufforderungen und keine Fortschrittszeile\n"
                 "\n"
                 "Die Ergebnisse gehen auf die Standardausgabe, Aufforderungen (\"Tag auf … legen …\")\n"
                 "und der Fortschritt auf die Standardfehlerausgabe. Strg+C (oder SIGTERM) hält nach\n"
                 "den Tags an, die gerade geschrieben werden, und nennt die Zeile, mit der --from\n"
                 "fortsetzt. Jedes Ergebnis steht im Protokoll (--log), bevor es ausgegeben wird;\n"
                 "lässt sich die Standardausgabe nicht mehr schreiben (etwa hinter | head), endet die\n"
                 "Serie ebenso nach den Tags, die gerade geschrieben werden. Rückgabewert 0, wenn alle\n"
                 "Zeilen geschrieben und ausgegeben sind, sonst 1.\n"),
         _series},
    };
}

}  // namespace lumeva::cli
