// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the register of tags: update (each tag laid on gets the current
// picture of its own row) and tags (what the register knows).
#include "cli/command.h"
#include "cli/data_input.h"
#include "cli/layout_input.h"
#include "cli/register_options.h"
#include "cli/series_readers.h"
#include "cli/series_rows.h"
#include "cli/standard_output.h"
#include "cli/stop_signals.h"
#include "cli/terminal_progress.h"

#include "model/errors.h"
#include "model/json.h"
#include "model/file_io.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "model/translate.h"
#include "register/register_place.h"
#include "register/register_update.h"
#include "render/packed_bitmaps.h"
#include "render/tag_bitmap.h"
#include "tag/series_writer.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <chrono>
#include <condition_variable>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

namespace lumeva::cli {

namespace {

// Lines of an update, one at a time from the worker threads.
class UpdateReport {
public:
    // The progress line is switched off by --quiet and also when more than one reader works, since
    // sends that run at the same time would overwrite one another on a single line.
    explicit UpdateReport(bool quiet, bool one_reader) : quiet_(quiet), progress_(quiet || !one_reader) {}

    // Goes to stderr, so prompts stay out of the results on stdout. With always set, the text
    // appears even under --quiet; reader failures and the stop message use that. quiet_ is const
    // and can be read before the lock is taken.
    void note(const std::string& text, bool always = false)
    {
        if (quiet_ && !always) return;
        const std::lock_guard lock(mutex_);
        progress_.clear();
        std::cerr << text << std::endl;
    }
    // Results go to stdout and ignore --quiet. The progress line is cleared first so that the text
    // does not land in the middle of it.
    void result(const std::string& text)
    {
        const std::lock_guard lock(mutex_);
        progress_.clear();
        try {
            write_stdout(text + "\n");
        } catch (const std::exception&) {
            // A closed stdout costs no tag its record: the register has it already.
        }
    }
    // Takes the same mutex as note() and result(), so a progress step cannot slip in between
    // clearing the line and printing a text.
    void progress(const SendProgress& p)
    {
        const std::lock_guard lock(mutex_);
        progress_.show(p);
    }

private:
    std::mutex mutex_;
    const bool quiet_;
    TerminalProgress progress_;
};

// Checks arguments and files first, then draws and checks the rows, then lets RegisterUpdate
// decide what the SeriesWriter writes. Usage errors leave as exceptions; findings in the rows
// return the failure code before a reader is chosen.
int _update(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {"--key", "--register", "--reader", "--claim-seconds"},
                                    {"--all-readers", "--force", "--bind-new", "--quiet"});
    if (p.positional.size() != 2) {
        throw UsageError{tr_text("RegisterCommands", "Eine Layout-Datei und eine Tabelle erwartet")};
    }
    if (p.flag("--all-readers") && p.option("--reader")) {
        throw UsageError{tr_text("RegisterCommands", "--reader und --all-readers schließen einander aus")};
    }
    check_register_inputs(p.positional);
    const int claim_seconds = claim_seconds_option(p);
    const std::string& layout_path = p.positional[0];
    const ObjectStore store = store_from_document(load_layout_document(layout_path));
    const DataTable data = load_data_table(p.positional[1]);
    check_layout_fields(store, data);
    const std::string* key = p.option("--key");
    RegisterSession session(open_named_register(p), layout_path, layout_fields(store), data, key ? *key : "",
                            claim_seconds);
    // A reference into session. The event handlers below read keys through it from the worker
    // threads, so session must outlive update and writer; being declared before them, it is
    // destroyed after them.
    const LayoutTable& table = session.table();

    // Every row is checked before any reader is asked, as a series does: a row
    // with findings ends the update before anything is written (--force writes
    // anyway). Each row's bitmap is kept, packed.
    const bool force = p.flag("--force");
    // Row indexes count from 0 here: a table of three rows gives 0, 1, 2. The same numbers go to
    // checked, redraw_series_row() and keys().at() without a shift, unlike the series command,
    // whose rows count from 1.
    std::vector<std::size_t> all_rows(data.rows.size());
    for (std::size_t row = 0; row < all_rows.size(); ++row) all_rows[row] = row;
    std::optional<PackedBitmaps> checked = check_series_rows(store, data, all_rows, force);
    // An empty result means that the findings end the update. At this point the register is open,
    // but no reader has been asked and no tag written.
    if (!checked) return EXIT_FAILURE_MESSAGE;
    std::mutex drawing;
    // Hands out the picture of a row by its index from 0. If checked holds no bitmap for the row,
    // it is drawn again from the layout and the table. The lock lets one caller at a time look up
    // or draw.
    auto bitmap_of = [&](std::size_t row) {
        const std::lock_guard lock(drawing);
        if (auto kept = checked->get(row)) return std::move(*kept);
        return redraw_series_row(store, data, row);
    };

    UpdateRules rules;
    rules.bind_new = p.flag("--bind-new");
    // --force acts in two places: above it lets rows with findings pass the check, here it makes
    // the update write tags whose picture has not changed.
    rules.force = force;
    // The last argument is a function that opens the register named by the options, not an open
    // register, so the update can open it again beside the one session holds. Both functions
    // capture local variables by reference and are valid until _update() returns.
    RegisterUpdate update(session, rules, bitmap_of, [&] { return open_named_register(p); });
    update.bind_rows();

    const std::vector<std::string> readers = series_readers(p);
    UpdateReport report(p.flag("--quiet"), readers.size() == 1);
    SeriesJob job;
    job.readers = readers;
    // Only the readers are set by hand; rows and pictures are left to the update. This has to come
    // before the SeriesWriter is built from job. The callback tells the user why a tag on a reader
    // is not being written yet.
    update.prepare(job, [&](const TagUid& uid) {
        report.note(fill_text(
            tr_text("RegisterCommands", "%1 wartet auf eine Zeile, die gerade eine andere Station schreibt …"),
            {tag_words(uid)}));
    });

    std::mutex uid_mutex;
    // The row events name a reader but no tag, so the tag last identified on each reader is
    // remembered here. Several worker threads use the map, hence uid_mutex.
    std::map<std::string, TagUid> uid_on_reader;
    SeriesEvents events;
    events.waiting_for_tag = [&](const std::string& r) {
        report.note(fill_text(tr_text("RegisterCommands", "Tag auf %1 legen …"), {r}));
    };
    events.waiting_for_removal = [&](const std::string& r) {
        report.note(fill_text(tr_text("RegisterCommands", "Tag von %1 abnehmen …"), {r}));
    };
    events.progress = [&](std::size_t, const std::string&, const SendProgress& s) { report.progress(s); };
    events.tag_identified = [&](std::size_t, const std::string& reader, const TagUid& uid) {
        const std::lock_guard lock(uid_mutex);
        uid_on_reader[reader] = uid;
    };
    // Returns a copy made under the lock, so the caller can use it while another reader changes
    // the map. For a reader without an entry, operator[] adds an empty TagUid and returns that.
    auto uid_for = [&](const std::string& reader) {
        const std::lock_guard lock(uid_mutex);
        return uid_on_reader[reader];
    };
    // Prints the key of the row instead of its number, because the tags arrive in any order and
    // the key is what the register binds them to. at() throws if the row lies outside the table.
    events.row_written = [&](std::size_t row, const std::string& r, double seconds) {
        report.result(fill_text(tr_text("RegisterCommands", "%1: Schlüssel %2 geschrieben (%3, %4 s)"),
                                {tag_words(uid_for(r)), table.keys().at(row), r, seconds_text(seconds)}));
    };
    // A failure does not stop the update. The line goes to stdout like a success, so the results
    // there cover both.
    events.row_failed = [&](std::size_t row, const std::string& r, const std::string& message) {
        report.result(fill_text(tr_text("RegisterCommands", "%1: Schlüssel %2 fehlgeschlagen (%3: %4), bleibt veraltet"),
                                {tag_words(uid_for(r)), table.keys().at(row), r, message}));
    };
    events.tag_skipped = [&](const std::string&, const TagUid& uid, const std::string& note) {
        report.result(tag_words(uid) + ": " + note);
    };
    // Shown even under --quiet: without this line a silent run with several readers would give no
    // sign that one of them has dropped out.
    events.reader_failed = [&](const std::string& r, const std::string& message) {
        report.note(fill_text(tr_text("RegisterCommands", "%1 fällt aus: %2"), {r, message}), true);
    };

    // The handlers pass through update.events(), which returns the set the writer gets; the update
    // thus stands between the writer and the report. events has been moved from and must not be
    // used after this.
    SeriesWriter writer(job, update.events(std::move(events)));
    // Ends the update once the register holds nothing more to write, whichever
    // station wrote the last tag.
    update.watch(writer);
    {
        // The block limits the handler's life to the run itself. It captures report, update and
        // writer by reference, and it is gone before the summary is printed.
        StopSignals signals([&] {
            report.note(tr_text("RegisterCommands", "Angehalten: endet nach den Tags, die gerade geschrieben werden."),
                        true);
            // Both have to be told: the update decides about further rows, the writer drives the
            // readers. Tags being written at that moment are still finished.
            update.stop();
            writer.stop();
        });
        writer.start();
        writer.wait();
    }
    // Comes after wait() and before failure() and summary() are read, so that the watching is over
    // when the result is taken. It also has to end before _update() returns, because writer is
    // declared after update and is destroyed first.
    update.end_watch();

    const std::optional<std::string> failure = update.failure();
    if (failure) std::cerr << *failure << std::endl;
    const RegisterUpdate::Summary summary = update.summary();
    std::cerr << summary.counts << std::endl;
    // The text about the remaining tags is preferred. If there is none and no failure was printed
    // above, remaining_failure tells why the remainder could not be determined.
    if (!summary.remaining.empty()) {
        std::cerr << summary.remaining << std::endl;
    } else if (!failure) {
        // The register is gone: the message says why.
        std::cerr << summary.remaining_failure << std::endl;
    }
    // Success needs both: no failure during the run and nothing left to write. An update stopped
    // by Ctrl+C while tags are still stale therefore returns the failure code.
    return !failure && !summary.left_over ? EXIT_OK : EXIT_FAILURE_MESSAGE;
}

int _tags(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {"--register", "--key"}, {"--stale", "--json"});
    const bool stale = p.flag("--stale");
    // With --stale exactly two arguments are needed, without it none are allowed. The second
    // message may call front(), since it is built only when --stale is absent and the list is
    // therefore not empty.
    if (stale ? p.positional.size() != 2 : !p.positional.empty()) {
        throw UsageError{stale ? tr_text("RegisterCommands", "--stale braucht eine Layout-Datei und eine Tabelle")
                               : fill_text(tr_text("RegisterCommands", "Unerwartetes Argument: %1"),
                                           {p.positional.front()})};
    }
    if (stale) check_register_inputs(p.positional);
    std::unique_ptr<TagRegister> reg = open_named_register(p, true);
    // Read before the table is built, because without --key the key column is taken from these
    // entries.
    const std::vector<TagWrite> tags = reg->tags();
    // Both stay empty without --stale. Further down, table also serves as the switch for the state
    // column and the count of stale tags.
    std::optional<LayoutTable> table;
    std::optional<DataTable> data;
    if (stale) {
        const ObjectStore store = store_from_document(load_layout_document(p.positional[0]));
        data = load_data_table(p.positional[1]);
        // The tags were bound by the column they name; --key chooses when they differ.
        std::string key_column;
        if (const std::string* key = p.option("--key")) {
            key_column = *key;
        } else {
            // Only the file name is compared, not the folder: labels/shelf.json matches entries
            // with the layout shelf.json. The first matching tag decides the key column; if none
            // matches, it stays empty.
            const std::string name = std::filesystem::path(p.positional[0]).filename().string();
            for (const TagWrite& t : tags) {
                if (t.layout == name) {
                    key_column = t.key_column;
                    break;
                }
            }
        }
        // The layout file is read a second time as plain text, limited in size, because
        // LayoutTable takes the text itself beside the fields found in the parsed layout.
        table.emplace(p.positional[0], read_file_text(p.positional[0], MAX_LAYOUT_FILE_BYTES), layout_fields(store),
                      *data, key_column);
    }
    std::size_t stale_count = 0;
    std::string out;
    if (p.flag("--json")) {
        Json list = Json::array();
        for (const TagWrite& t : tags) {
            // A tag without a UID gets an empty string, so the entry has the same members for each
            // tag.
            Json entry = {{"uid", t.uid.value_or("")}, {"layout", t.layout},
                                            {"key_column", t.key_column}, {"key", t.row_key},
                                            {"written_at", t.written_at}, {"reader", t.reader},
                                            {"station", t.station}};
            if (table) {
                // The cast below uses the numeric value of TagState as the index, so the words
                // must stand in the order of its values. A new state needs a word here, or the
                // index runs past the end.
                static const char* const STATES[] = {"current", "stale", "row_missing", "other_layout"};
                const auto state = table->state_of(t);
                entry["state"] = STATES[static_cast<int>(state)];
                // The comparison adds 1 or 0: the states current, stale, stale give a count of 2.
                stale_count += state == LayoutTable::TagState::stale;
            }
            list.push_back(std::move(entry));
        }
        out = list.dump(2) + "\n";
    } else {
        for (const TagWrite& t : tags) {
            // Six columns separated by tabs, with the state as a seventh under --stale. The name
            // of the key column appears only in the JSON form.
            out += t.uid.value_or("") + "\t" + t.layout + "\t" + t.row_key + "\t" + t.written_at + "\t" + t.reader +
                   "\t" + t.station;
            if (table) {
                const auto state = table->state_of(t);
                out += "\t" + tag_state_text(state);
                stale_count += state == LayoutTable::TagState::stale;
            }
            out += "\n";
        }
    }
    // The list is built completely and then written in one piece, ahead of the count on stderr. An
    // exception from writing is not caught here, so it ends the command.
    write_stdout(out);
    // The count goes to stderr to keep the list on stdout readable by other programs. Stale tags
    // do not change the return value: listing them is a success.
    if (table) {
        std::cerr << (tags.size() == 1 ? fill_text(tr_text("RegisterCommands", "1 Tag, %1 veraltet."),
                                                   {std::to_string(stale_count)})
                                       : fill_text(tr_text("RegisterCommands", "%1 Tags, %2 veraltet."),
                                                   {std::to_string(tags.size()), std::to_string(stale_count)}))
                  << std::endl;
    }
    return EXIT_OK;
}

}  // namespace

// Each entry joins the name, a short description, the help text and the function that runs the
// command. The texts are translated when this function is called. Options named in the help must
// match the lists given to parse_args() above.
std::vector<Command> register_commands()
{
    return {
        {"update", tr_text("RegisterCommands", "jeden aufgelegten Tag mit dem aktuellen Bild seiner Zeile beschreiben"),
         tr_text("RegisterCommands",
                 "Aufruf: lumeva-cli update LAYOUT DATEN.csv [--key SPALTE] [--register REGISTER]\n"
                 "                          [--reader NAME | --all-readers] [--bind-new] [--force]\n"
                 "                          [--claim-seconds N] [--quiet]\n"
                 "Vor dem ersten Tag wird jede Zeile geprüft wie bei lumeva-cli series: gezeichnet,\n"
                 "ihre Codes gelesen, ihre Werte gegen ihre Formate und ihre Texte gegen den Rand. Ein\n"
                 "Befund beendet das Update, bevor etwas geschrieben wird, und wird genannt (--force\n"
                 "schreibt trotzdem).\n"
                 "Die Tags werden in beliebiger Reihenfolge aufgelegt. Jeder wird an seiner UID erkannt\n"
                 "und bekommt das aktuelle Bild der Zeile, an die er im Register gebunden ist (eine\n"
                 "Serie mit --key bindet sie). Ist das Bild unverändert, heißt der Tag \"aktuell\" und\n"
                 "wird nicht beschrieben (--force schreibt ihn trotzdem). Ein unbekannter Tag wird\n"
                 "gemeldet und mit --bind-new an die nächste Zeile gebunden, an die noch kein Tag\n"
                 "gebunden ist; ein Tag, dessen Zeile aus der Tabelle verschwunden ist, wird gemeldet.\n"
                 "Das Update endet, wenn kein Tag mehr veraltet ist (und mit --bind-new jede Zeile\n"
                 "einen Tag hat, mit --force jeder Tag einer Zeile der Tabelle neu geschrieben ist),\n"
                 "oder mit Strg+C; die Zusammenfassung nennt, wie viele Tags noch veraltet sind.\n"
                 "Mehrere Stationen können zugleich aus einem Register arbeiten: eine\n"
                 "Station beansprucht eine Zeile, bevor sie sie schreibt, und nie schreiben zwei\n"
                 "dieselbe Zeile zugleich.\n"
                 "\n"
                 "  --key SPALTE        die Spalte mit dem Schlüssel jeder Zeile, z. B. EAN (Vorgabe:\n"
                 "                      die Nummer der Zeile)\n"
                 "  --register REGISTER eine SQLite-Datei oder postgresql://BENUTZER@HOST/DATENBANK\n"
                 "                      (Vorgabe: register.sqlite im Datenordner des Benutzers)\n"
                 "  --reader NAME       auf diesem Reader (Vorgabe: der erste gemeldete Reader)\n"
                 "  --all-readers       auf allen Readern zugleich\n"
                 "  --bind-new          unbekannte Tags an die nächste freie Zeile binden\n"
                 "  --force             auch Tags mit unverändertem Bild schreiben, und Zeilen mit\n"
                 "                      Befunden\n"
                 "  --claim-seconds N   so lange gilt der Anspruch einer Station auf eine Zeile, die\n"
                 "                      sie schreibt (Vorgabe: 30); stirbt sie, übernimmt danach eine\n"
                 "                      andere die Zeile\n"
                 "  --quiet             keine Aufforderungen und keine Fortschrittszeile\n"
                 "\n"
                 "Rückgabewert 0, wenn am Ende nichts mehr zu schreiben ist, sonst 1.\n"),
         _update},
        {"tags", tr_text("RegisterCommands", "die Tags des Registers auflisten"),
         tr_text("RegisterCommands",
                 "Aufruf: lumeva-cli tags [--register REGISTER] [--stale LAYOUT DATEN.csv [--key SPALTE]]\n"
                 "                        [--json]\n"
                 "Gibt jeden Tag des Registers aus, einen je Zeile: UID, Layout, Schlüssel der Zeile,\n"
                 "Zeitpunkt des letzten Schreibens (UTC), Reader und Station, durch Tabulatoren\n"
                 "getrennt. Mit --stale steht dahinter, ob sein Bild gegen dieses Layout und diese\n"
                 "Tabelle \"aktuell\" oder \"veraltet\" ist (\"Zeile fehlt\", \"anderes Layout\"); die\n"
                 "Standardfehlerausgabe nennt die Zahl der veralteten Tags. --json gibt eine Liste von\n"
                 "Objekten aus (uid, layout, key_column, key, written_at, reader, station und mit\n"
                 "--stale state: current, stale, row_missing oder other_layout).\n"),
         _tags},
    };
}

}  // namespace lumeva::cli
