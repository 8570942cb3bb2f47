// SPDX-License-Identifier: GPL-3.0-or-later
// The readability check of a layout's QR codes and barcodes.
#include "check/row_check.h"
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/data_input.h"
#include "cli/layout_input.h"
#include "cli/row_selection.h"
#include "cli/standard_input.h"
#include "cli/standard_output.h"
#include "model/layout_fields.h"
#include "model/translate.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace lumeva::cli {

namespace {

// Every chosen row of the table as a series would write it, without a reader:
// one line per finding on standard output.
int _check_rows(const ParsedArgs& p, const std::string& data)
{
    // Standard input can be read only once, so layout and table must not both be "-".
    check_one_standard_input({p.positional[0], data});
    // Parsed before either file is loaded, so a selection that cannot be parsed ends the command
    // without reading them.
    std::optional<RowSelection> selection;
    if (const std::string* rows = p.option("--rows")) selection = RowSelection::parse(*rows);
    const ObjectStore store = store_from_document(load_layout_document(p.positional[0]));
    const DataTable table = load_data_table(data);
    // Row numbers here count from 1, as users do, in both branches; check_row gets row - 1.
    std::vector<std::size_t> rows;
    if (selection) {
        rows = selection->rows(table.rows.size());
    } else {
        for (std::size_t row = 1; row <= table.rows.size(); ++row) rows.push_back(row);
    }
    // Gathered and written in one go after the last row, so a row for which check_row raises an
    // error leaves standard output empty.
    std::string lines;
    std::size_t findings = 0;
    // A missing column is the same fault in every row, so it is told once, ahead of the rows. It
    // counts as a finding but not as a faulty row: one missing column and rows without findings
    // give 1 finding, 0 faulty rows and exit code 1.
    for (const std::string& name : fields_without_column(store, table)) {
        lines += missing_column_message(name, table) + "\n";
        ++findings;
    }
    std::size_t faulty_rows = 0;
    for (const std::size_t row : rows) {
        // Runs with the default options, so the codes are also read back from the picture.
        const RowCheck checked = check_row(store, table, row - 1);
        if (checked.findings.empty()) continue;
        // Rows with 2, 0 and 1 findings add 3 to findings and 2 to faulty_rows.
        ++faulty_rows;
        findings += checked.findings.size();
        lines += row_finding_lines(checked.findings);
    }
    // Findings go to standard output and the totals to standard error, so a pipe receives nothing
    // but finding lines.
    write_stdout(lines);
    const std::string total = std::to_string(rows.size());
    if (findings == 0) {
        std::cerr << fill_text(tr_text("CheckCommands", "Geprüfte Zeilen: %1, keine Befunde."), {total}) << std::endl;
        return EXIT_OK;
    }
    std::cerr << fill_text(tr_text("CheckCommands", "Geprüfte Zeilen: %1, Befunde: %2, Zeilen mit Befunden: %3."),
                           {total, std::to_string(findings), std::to_string(faulty_rows)})
              << std::endl;
    return EXIT_FAILURE_MESSAGE;
}

int _check(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {"--data", "--rows"});
    if (p.positional.size() != 1) throw UsageError{tr_text("CheckCommands", "Genau eine Layout-Datei erwartet")};
    // Branches off before the layout is loaded, since _check_rows does its own loading after its
    // check of standard input.
    if (const std::string* data = p.option("--data")) return _check_rows(p, *data);
    // Refused rather than ignored: without a table there are no rows to choose from.
    if (p.option("--rows")) throw UsageError{tr_text("CheckCommands", "--rows braucht --data DATEN.csv")};
    // The document is kept beside the store because verdict_lines needs its indices to name the
    // entries of the file.
    const LayoutDocument doc = load_layout_document(p.positional[0]);
    const ObjectStore store = store_from_document(doc);
    const std::string failure = tr_text("CheckCommands", "Zeichnen fehlgeschlagen: ");
    // Passing this list makes compose_store collect the objects that cannot be drawn, so the
    // remaining codes still get their verdicts.
    std::vector<ObjectProblem> failed;
    const RgbImage picture = compose_store(store, failure, failed);
    std::vector<CodeVerdict> verdicts = check_layout_codes(store, picture, failure);
    // Has to come before the erasing below: standard output lists the failed codes too, and only
    // the messages on standard error leave them out.
    write_stdout(verdict_lines(doc, verdicts));
    // A code that failed to draw is named once, with its reason.
    std::erase_if(verdicts, [&](const CodeVerdict& v) {
        return std::any_of(failed.begin(), failed.end(), [&](const ObjectProblem& f) { return f.id == v.id; });
    });
    // The hint and the note are built from what is left after the erasing, so a code that failed
    // to draw brings on neither. Each part ends its own lines, so they can be joined directly. A
    // single non-empty part is enough for exit code 1: a layout whose codes are all readable
    // except one holding a field does not pass.
    const std::string problems = object_problem_lines(failed) + unreadable_messages(verdicts) +
                                 fields_hint(verdicts) + unchecked_note(verdicts);
    if (problems.empty()) return EXIT_OK;
    std::cerr << problems;
    return EXIT_FAILURE_MESSAGE;
}

}  // namespace

std::vector<Command> check_commands()
{
    // The help repeats what other code decides, so the two have to change together: the keys and
    // reason words are those verdict_lines prints, and the options are those _check hands to
    // parse_args. An option described here but not listed there would be refused as unknown. The
    // function at the end of the entry is what runs when the command is called.
    return {
        {"check", tr_text("CheckCommands", "prüfen, ob die QR-Codes und Barcodes lesbar sind"),
         tr_text("CheckCommands",
                 "Aufruf: lumeva-cli check LAYOUT [--data DATEN.csv [--rows ZEILEN]]\n"
                 "Liest jeden QR-Code und Barcode aus dem 1-Bit-Bild des Tags zurück, vierfach\n"
                 "vergrößert wie von einer Kamera gesehen, um seinen gezeichneten Rahmen und nach allen\n"
                 "Objekten davor, und gibt je Code eine Zeile aus:\n"
                 "{\"index\": I, \"type\": T, \"barcode_type\": B, \"content\": C, \"readable\": true|false,\n"
                 " \"reason\": R, \"module_px\": M}\n"
                 "I ist die Stelle des Eintrags im Array \"objects\" der Datei, B fehlt bei QR-Codes,\n"
                 "C ist, was ein Scanner lesen soll, M die Modulbreite in Pixeln. Lesbar ist ein Code,\n"
                 "dessen Module ganze Pixel breit sind, dessen Ruhezone ganz auf dem Tag und frei ist\n"
                 "und den der Decoder liest. R ist in jeder Sprache dasselbe englische Wort:\n"
                 "  readable           lesbar\n"
                 "  too_narrow         zu schmal: keine ganzen Pixel je Modul\n"
                 "  cut_off            Code oder Ruhezone ragt über den Rand\n"
                 "  quiet_zone         andere Objekte in der Ruhezone\n"
                 "  covered            allein lesbar, nicht unter den anderen Objekten\n"
                 "  undecodable        der Decoder liest ihn nicht\n"
                 "  invisible          umgekehrt ohne Schwarz dahinter: weiß auf weiß\n"
                 "  wrong_check_digit  EAN mit falscher letzter Ziffer (C ist die Eingabe,\n"
                 "                     gezeichnet wird ein Platzhalter)\n"
                 "  not_drawn          nicht gezeichnet\n"
                 "  not_checked        nicht geprüft (ohne Barcode-Decoder)\n"
                 "  fields             der Inhalt enthält Felder {{Name}}, die erst eine Serie je\n"
                 "                     Zeile füllt und prüft (C ist der Inhalt wie eingegeben, M ist 0)\n"
                 "LAYOUT - liest das Layout von der Standardeingabe.\n"
                 "Rückgabewert 1, wenn ein Code nicht lesbar ist, Felder enthält oder nicht geprüft\n"
                 "werden konnte, oder wenn sich ein Objekt nicht zeichnen lässt (\"Bild 2 kann nicht\n"
                 "gelesen werden: …\"; ein solcher Code ist not_drawn);\n"
                 "die Meldungen gehen auf die Standardfehlerausgabe.\n"
                 "\n"
                 "  --data DATEN.csv  statt der Codes jede Zeile der Tabelle prüfen, wie lumeva-cli\n"
                 "                    series sie schreiben würde, ohne Reader: Felder ohne Spalte,\n"
                 "                    Werte, die nicht zu ihrem Format passen ({{Preis:0,00}} ohne\n"
                 "                    Zahl), Zahlen in wissenschaftlicher Schreibweise in Codes\n"
                 "                    (4,00699E+12), Codes ohne Inhalt, nicht lesbare Codes, falsche\n"
                 "                    Prüfziffern, Bilder, die sich nicht lesen lassen, und Texte,\n"
                 "                    die über den Rand oder über ihre feste Box ragen. Je Befund\n"
                 "                    eine Zeile auf der Standardausgabe (\"Zeile 7:\n"
                 "                    „Bio-Vollkornbrot …“ ragt 38 px über den Rand\");\n"
                 "                    Rückgabewert 1, wenn es einen Befund gibt\n"
                 "  --rows ZEILEN     nur diese Zeilen prüfen, z. B. 3,7-9\n"),
         _check},
    };
}

}  // namespace lumeva::cli
