// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on layout files: render, bitmap, boxes, normalize.
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/data_input.h"
#include "cli/layout_input.h"
#include "cli/output_names.h"
#include "cli/picture_output.h"
#include "cli/row_selection.h"
#include "cli/standard_input.h"
#include "cli/standard_output.h"

#include "model/errors.h"
#include "model/layout_fields.h"
#include "model/translate.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <iostream>
#include <map>
#include <optional>

namespace lumeva::cli {

namespace {

std::string _export_failure()
{
    // Ends in a colon and a space because the error's own message is put directly after it.
    // Drawing and writing share this prefix in render.
    return tr_text("LayoutCommands", "Export Fehler: ");
}

// What render, bitmap and normalize have in common. A command that does not accept a flag has it
// refused by parse_args, so the member then stays false: normalize never sees tag or force set.
struct _LayoutAndOutput {
    std::string layout;
    // A path or "-"; for render with --data it is a pattern from which each row's file name is
    // made.
    std::string output;
    bool tag = false;    // render --tag: the 1-bit picture the tag shows
    // --force: draw a placeholder for a barcode with a wrong check digit, and
    // draw without the objects that cannot be drawn
    bool force = false;
};

FailedObjectsRule _drawing_rule(const _LayoutAndOutput& a, const std::string& forced_prefix = {})
{
    // The hint is passed along whether or not --force is set. forced_prefix stays empty for a
    // single picture and is "Zeile 3: " or the like in a series, so that the objects left out can
    // be told apart by row.
    return {a.force, tr_text("LayoutCommands", "Nichts geschrieben; --force zeichnet ohne diese Objekte."),
            forced_prefix};
}

_LayoutAndOutput _layout_and_output(const ParsedArgs& p)
{
    if (p.positional.size() != 1) throw UsageError{tr_text("LayoutCommands", "Genau eine Layout-Datei erwartet")};
    // The short form wins when both are given. There is no default: leaving the output out is a
    // usage error, and standard output has to be asked for with "-".
    const std::string* out = p.option("-o");
    if (!out) out = p.option("--output");
    if (!out)
        throw UsageError{tr_text("LayoutCommands",
                                 "Die Ausgabe fehlt (-o DATEI, oder -o - für die Standardausgabe)")};
    return {p.positional[0], *out, p.flag("--tag"), p.flag("--force")};
}

// A barcode typed with a wrong check digit stops the command before anything is
// written; with --force it is drawn as a placeholder, and that is said.
void _check_digits(const ObjectStore& store, bool force, const std::string& row_prefix = "")
{
    // The two branches differ in more than the wording: with force the function only reports and
    // returns, and the caller goes on to draw; without it the error ends the command. Callers
    // therefore run it before composing.
    if (force) {
        // The prefix stands once before the whole note, even when the note names several barcodes.
        if (const std::string note = placeholder_note(store); !note.empty()) std::cerr << row_prefix << note;
        return;
    }
    // Each message ends in a line break, so the hint about --force starts on a line of its own.
    const std::string messages = wrong_check_digit_messages(store);
    if (!messages.empty())
        throw LumevaError(row_prefix + messages +
                          tr_text("LayoutCommands", "Nicht gezeichnet; --force zeichnet einen Platzhalter statt des "
                                                    "Barcodes."));
}

void _write_picture(const std::string& path, const std::string& bytes)
{
    try {
        // The error is passed on under the export prefix. In a series the caller adds the row in
        // front, which gives "Zeile 3: Export Fehler: " and then the cause.
        write_output(path, bytes);
    } catch (const LumevaError& e) {
        throw LumevaError(_export_failure() + e.what());
    }
}

// The file of each chosen row (0-based), refused before anything is written when
// two rows would share one.
std::vector<std::pair<std::size_t, std::string>> _row_files(const OutputNamePattern& pattern, const DataTable& table,
                                                            const std::vector<std::size_t>& rows)
{
    // Takes row numbers counted from 1 and returns them counted from 0, in the order chosen: rows
    // 3 and 7 come back as 2 and 6, each with its file name.
    std::vector<std::pair<std::size_t, std::string>> files;
    // Remembers which row took a name first, so the message can name both rows.
    std::map<std::string, std::size_t> row_of_name;
    for (const std::size_t row : rows) {
        std::string name = pattern.name(table, row - 1);
        // emplace leaves an existing entry alone, so at->second is still the earlier row. If rows
        // 3 and 7 both give "tag-Brot.png", the message names 3 and 7 in that order. The name is
        // copied into the map here, which is why it can still be moved into the list below.
        if (const auto [at, fresh] = row_of_name.emplace(name, row); !fresh)
            throw LumevaError(fill_text(tr_text("LayoutCommands", "Zeile %1 und Zeile %2 bekämen dieselbe Datei „%3“; "
                                                                  "nichts geschrieben"),
                                        {std::to_string(at->second), std::to_string(row), name}));
        files.emplace_back(row - 1, std::move(name));
    }
    return files;
}

// One picture per chosen row of the table. The fields are checked against the
// table before anything is written; a row that fails to draw stops the run
// before its file is written, and the files of the rows before it stay.
int _render_series(const _LayoutAndOutput& a, const std::string& data, PictureFormat format,
                   const std::optional<RowSelection>& selection)
{
    // Holds even when --rows picks a single row; with --data the output is a file name or a
    // pattern for one.
    if (a.output == STANDARD_STREAM)
        throw UsageError{tr_text("LayoutCommands", "Mit --data entsteht eine Datei je Zeile: -o - ist nicht möglich")};
    const ObjectStore layout = store_from_document(load_layout_document(a.layout));
    const DataTable table = load_data_table(data);
    const OutputNamePattern pattern(a.output, table);
    std::vector<std::size_t> rows;
    if (selection) {
        rows = selection->rows(table.rows.size());
    } else {
        for (std::size_t row = 1; row <= table.rows.size(); ++row) rows.push_back(row);
    }
    // A fixed name will do for one row. With more, each row would overwrite the file of the one
    // before, so this is refused as a usage error before any name is built.
    if (rows.size() > 1 && !pattern.has_placeholders())
        throw UsageError{fill_text(tr_text("LayoutCommands", "%1 Zeilen: Der Name der Ausgabe braucht {row} oder eine "
                                                             "{Spalte}, damit jede Zeile ihre Datei bekommt (-o "
                                                             "'tag-{row}.png')"),
                                   {std::to_string(rows.size())})};
    // This call and the next come before the loops because both can end the run: two rows with one
    // file name, or a field without a column, must be found while nothing has been written.
    const auto files = _row_files(pattern, table, rows);
    check_layout_fields(layout, table);
    // The rows in files count from 0, so 1 is added back for the message: 6 is told as "Zeile 7:
    // ".
    auto row_prefix_of = [](std::size_t row) {
        return fill_text(tr_text("LayoutCommands", "Zeile %1: "), {std::to_string(row + 1)});
    };
    // A field can bring the digits in from the table, so they can be judged only after filling,
    // row by row. If row 5 of 10 has a wrong check digit, this pass stops the run with no file
    // written; checking inside the loop below would leave the first four behind. With --force
    // nothing stops the run, so the pass is skipped.
    if (!a.force) {
        // Every row's check digits before the first file.
        for (const auto& [row, name] : files)
            _check_digits(fill_layout_fields(layout, table, row), false, row_prefix_of(row));
    }
    for (const auto& [row, name] : files) {
        const std::string row_prefix = row_prefix_of(row);
        // Filled anew instead of kept from the pass above, so only one filled layout is held at a
        // time, however long the table is.
        const ObjectStore filled = fill_layout_fields(layout, table, row);
        // With --force this only reports, next to the drawing of the row it concerns; without it
        // the row has already passed the loop above.
        if (a.force) _check_digits(filled, true, row_prefix);
        // The row appears in both prefixes: the first goes before an error that ends the run, the
        // one in the rule before the report of objects left out under --force.
        const RgbImage picture = compose_store(filled, row_prefix + _export_failure(), _drawing_rule(a, row_prefix));
        // Covers the encoding as well as the writing. An error from picture_bytes gets the row
        // alone in front; one from writing already carries the export prefix.
        try {
            _write_picture(name, picture_bytes(picture, format, a.tag));
        } catch (const LumevaError& e) {
            throw LumevaError(row_prefix + e.what());
        }
    }
    return EXIT_OK;
}

int _render(const std::vector<std::string>& args)
{
    const ParsedArgs p =
        parse_args(args, {"-o", "--output", "--data", "--rows", "--format"}, {"--tag", "--force"});
    const auto a = _layout_and_output(p);
    // Settled before any file is loaded, so an output whose format cannot be told is refused at
    // once. With --data this looks at the pattern, and the one format holds for all rows.
    const PictureFormat format = picture_format(a.output, p.option("--format"));
    // Parsed before it is known whether there is a table, because both the series and the refusal
    // below need to know if --rows was given.
    std::optional<RowSelection> selection;
    if (const std::string* rows = p.option("--rows")) selection = RowSelection::parse(*rows);
    if (const std::string* data = p.option("--data")) {
        // Must come before _render_series, which reads the layout first and would leave nothing on
        // standard input for the table.
        check_one_standard_input({a.layout, *data});
        return _render_series(a, *data, format, selection);
    }
    if (selection) throw UsageError{tr_text("LayoutCommands", "--rows wählt Zeilen der Tabelle: nur mit --data")};
    const ObjectStore store = store_from_document(load_layout_document(a.layout));
    // Comes before composing, so a wrong check digit without --force ends the command with nothing
    // drawn or written.
    _check_digits(store, a.force);
    const RgbImage picture = compose_store(store, _export_failure(), _drawing_rule(a));
    _write_picture(a.output, picture_bytes(picture, format, a.tag));
    return EXIT_OK;
}

int _bitmap(const std::vector<std::string>& args)
{
    // Accepts --force but not --tag, as the output is the 1-bit picture in either case.
    const auto a = _layout_and_output(parse_args(args, {"-o", "--output"}, {"--force"}));
    const ObjectStore store = store_from_document(load_layout_document(a.layout));
    _check_digits(store, a.force);
    // One bit for each pixel: 296 × 128 = 37888 pixels, and 37888 / 8 = 4736 bytes. An error while
    // composing is told under the sending prefix, not the export prefix that render uses.
    const auto bits =
        image_to_dmn_bytes(compose_store(store, tr_text("LayoutCommands", "Senden fehlgeschlagen: "), _drawing_rule(a)));
    // The string serves as a plain byte buffer. Building it from the iterators keeps zero bytes,
    // which a conversion from a C string would stop at.
    write_output(a.output, std::string(bits.begin(), bits.end()));
    return EXIT_OK;
}

int _boxes(const std::vector<std::string>& args)
{
    // With no options listed, anything that looks like one is refused as unknown.
    const ParsedArgs p = parse_args(args, {});
    if (p.positional.size() != 1) throw UsageError{tr_text("LayoutCommands", "Genau eine Layout-Datei erwartet")};
    LayoutDocument doc = load_layout_document(p.positional[0]);
    // Taken out before the document is moved into the store on the next line; afterwards doc must
    // not be read any more.
    const std::vector<std::size_t> indices = std::move(doc.indices);
    const ObjectStore store = store_from_document(std::move(doc));
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    // Run for its side results: the returned picture is dropped, and boxes and problems are what
    // the command prints. Passing problems lets the other objects be drawn when one fails.
    compose_store(store, tr_text("LayoutCommands", "Zeichnen fehlgeschlagen: "), problems, &boxes);
    // The store's records are the document's records in file order.
    std::string out;
    for (const auto& [id, box] : boxes.entries()) {
        // Two steps lead from a box to its entry in the file: the id gives the record's place in
        // the store, and indices turns that into the place in the file. If indices is {0, 1, 3},
        // record 2 is printed as 3. A box whose id has no record is passed over.
        const auto i = store.record_index(id);
        if (!i) continue;
        out += "{\"index\": " + std::to_string(indices[*i]) + ", \"type\": \"" +
               std::string(kind_word(store.objects()[*i].type)) + "\", \"box\": [" + std::to_string(box.x1) + ", " +
               std::to_string(box.y1) + ", " + std::to_string(box.x2) + ", " + std::to_string(box.y2) + "]}\n";
    }
    write_stdout(out);
    // The boxes of the objects that drew are listed; those that could not are
    // named on stderr, and the layout does not pass.
    if (problems.empty()) return EXIT_OK;
    // Written after the boxes, so a layout with one failing object still gives its other boxes on
    // standard output, together with exit code 1.
    std::cerr << object_problem_lines(problems);
    return EXIT_FAILURE_MESSAGE;
}

int _normalize(const std::vector<std::string>& args)
{
    // Neither --tag nor --force is listed, so both are refused: nothing is drawn here, and the
    // records are written back as loaded.
    const auto a = _layout_and_output(parse_args(args, {"-o", "--output"}));
    const ObjectStore store = store_from_document(load_layout_document(a.layout));
    // Loading stays outside the block, so an error there keeps its own message and is not told as
    // a failure to save. The pieces are made while the output is written, so a LumevaError from
    // either comes out under this prefix.
    try {
        write_output(a.output, layout_document_pieces(store, layout_measurer()));
    } catch (const LumevaError& e) {
        throw LumevaError(tr_text("LayoutCommands", "Layout konnte nicht gespeichert werden: ") + e.what());
    }
    return EXIT_OK;
}

}  // namespace

std::vector<Command> layout_commands()
{
    // Each entry pairs a name, a summary and a help text with the function that runs it. The help
    // states rules that are kept elsewhere and has to follow them: the options are those each
    // function hands to parse_args, the refusal of equal file names is in _row_files, the demand
    // for a placeholder is in _render_series, and the line format of boxes is in _boxes.
    return {
        {"render", tr_text("LayoutCommands", "das Tag-Bild eines Layouts als PNG oder PBM schreiben"),
         tr_text("LayoutCommands",
                 "Aufruf: lumeva-cli render LAYOUT -o AUSGABE.png|AUSGABE.pbm [--tag] [--format png|pbm]\n"
                 "                         [--data DATEN.csv [--rows ZEILEN]] [--force]\n"
                 "Zeichnet das Layout auf das weiße 296 × 128-Bild des Tags und schreibt es. Das\n"
                 "Format folgt aus der Endung von AUSGABE: .png schreibt ein PNG, .pbm das 1-Bit-Bild\n"
                 "des Tags als Netpbm-Bitmap (P4); jede andere Endung wird abgelehnt (Rückgabewert 2).\n"
                 "--format png|pbm wählt das Format statt der Endung.\n"
                 "--tag schreibt als PNG ein 1-Bit-Bild mit genau den Pixeln, die der Tag zeigt.\n"
                 "LAYOUT - liest das Layout von der Standardeingabe; -o - schreibt auf die\n"
                 "Standardausgabe (als PNG, mit --format pbm als PBM).\n"
                 "Lässt sich ein Objekt nicht zeichnen (ein Bild, das nicht gelesen werden kann, ein\n"
                 "zu langer QR-Code-Inhalt, …), wird nichts geschrieben: Die Meldung nennt das Objekt\n"
                 "(\"Bild 2 kann nicht gelesen werden: …\"), Rückgabewert 1. --force zeichnet ohne\n"
                 "diese Objekte und nennt sie auf der Standardfehlerausgabe.\n"
                 "--data DATEN.csv schreibt ein Bild je Datenzeile der Tabelle (--data - liest sie von\n"
                 "der Standardeingabe): Die Felder {{Name}} in Texten, QR-Codes und Barcodes werden\n"
                 "mit den Werten der Spalte Name gefüllt. Im Namen der Ausgabe wird {row} zur Nummer\n"
                 "der Zeile (die erste nach der Kopfzeile ist 1), {row:03} zur Nummer mit führenden\n"
                 "Nullen auf drei Stellen und {Spalte} zum Wert der Zeile in dieser Spalte, für einen\n"
                 "Dateinamen sicher gemacht (/, \\, Steuerzeichen und .. werden zu _, ebenso ein - oder\n"
                 "ein . am Anfang; höchstens 80 Byte), z. B. -o 'tag-{row:03}-{Artikel}.png'. Bei mehr\n"
                 "als einer Zeile ist ein Platzhalter Pflicht; zwei Zeilen mit demselben Namen brechen\n"
                 "ab, bevor etwas geschrieben ist.\n"
                 "--rows 7,12,30-35 schreibt nur diese Zeilen (einzelne Zeilen und Bereiche).\n"
                 "Ein Feld ohne Spalte bricht ab, bevor etwas geschrieben ist; eine Zeile, die sich\n"
                 "nicht zeichnen lässt, bricht vor ihrer Datei ab.\n"
                 "Ein EAN-Barcode mit 13 (EAN-8: 8) Ziffern, dessen letzte Ziffer nicht die richtige\n"
                 "Prüfziffer ist, bricht ab, bevor etwas geschrieben ist (die Prüfziffer wird nie\n"
                 "geändert: eine andere Ziffer könnte die falsche sein); --force zeichnet an seiner\n"
                 "Stelle einen Platzhalter.\n"),
         _render},
        {"bitmap", tr_text("LayoutCommands", "die 4736 Byte des Tag-Bitmaps schreiben"),
         tr_text("LayoutCommands",
                 "Aufruf: lumeva-cli bitmap LAYOUT -o AUSGABE.bin [--force]\n"
                 "Schreibt das 1-Bit-Bild, wie es an den Tag gesendet wird (4736 Byte).\n"
                 "LAYOUT - liest das Layout von der Standardeingabe, -o - schreibt auf die\n"
                 "Standardausgabe.\n"
                 "Ein EAN-Barcode mit falscher Prüfziffer bricht ab wie bei render; --force\n"
                 "zeichnet einen Platzhalter. Ebenso ein Objekt, das sich nicht zeichnen lässt;\n"
                 "--force schreibt das Bild ohne dieses Objekt.\n"),
         _bitmap},
        {"boxes", tr_text("LayoutCommands", "die gezeichneten Rahmen der Objekte ausgeben"),
         tr_text("LayoutCommands",
                 "Aufruf: lumeva-cli boxes LAYOUT\n"
                 "Gibt für jedes gezeichnete Objekt, von hinten nach vorne, eine Zeile aus:\n"
                 "{\"index\": I, \"type\": T, \"box\": [x1, y1, x2, y2]}\n"
                 "I ist die Stelle des Eintrags im Array \"objects\" der Datei. LAYOUT - liest\n"
                 "das Layout von der Standardeingabe.\n"
                 "Objekte, die sich nicht zeichnen lassen, fehlen in der Ausgabe und werden auf der\n"
                 "Standardfehlerausgabe genannt; dann ist der Rückgabewert 1.\n"),
         _boxes},
        {"normalize", tr_text("LayoutCommands", "ein Layout so zurückschreiben, wie der Editor speichert"),
         tr_text("LayoutCommands",
                 "Aufruf: lumeva-cli normalize LAYOUT -o AUSGABE.lumeva\n"
                 "Liest das Layout wie beim Laden (Formatprüfung, Umrechnung auf 296 × 128) und\n"
                 "schreibt es wie beim Speichern. LAYOUT - liest von der Standardeingabe, -o -\n"
                 "schreibt auf die Standardausgabe.\n"),
         _normalize},
    };
}

}  // namespace lumeva::cli
