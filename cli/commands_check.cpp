// The readability check of a layout's QR codes and barcodes.
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/layout_input.h"
#include "cli/standard_output.h"
#include "model/translate.h"

#include <iostream>

namespace lumeva::cli {

namespace {

int _check(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {});
    if (p.positional.size() != 1) throw UsageError{tr_text("CheckCommands", "Genau eine Layout-Datei erwartet")};
    const LayoutDocument doc = load_layout_document(p.positional[0]);
    const ObjectStore store = store_from_document(doc);
    const std::string failure = tr_text("CheckCommands", "Zeichnen fehlgeschlagen: ");
    const std::vector<CodeVerdict> verdicts = check_layout_codes(store, compose_store(store, failure), failure);
    write_stdout(verdict_lines(doc, verdicts));
    const std::string problems = unreadable_messages(verdicts) + fields_hint(verdicts) + unchecked_note(verdicts);
    if (problems.empty()) return EXIT_OK;
    std::cerr << problems;
    return EXIT_FAILURE_MESSAGE;
}

}  // namespace

std::vector<Command> check_commands()
{
    return {
        {"check", tr_text("CheckCommands", "prüfen, ob die QR-Codes und Barcodes lesbar sind"),
         tr_text("CheckCommands",
                 "Aufruf: lumeva-cli check LAYOUT\n"
                 "Liest jeden QR-Code und Barcode aus dem 1-Bit-Bild des Tags zurück, in seinem\n"
                 "gezeichneten Rahmen und nach allen Objekten davor, und gibt je Code eine Zeile aus:\n"
                 "{\"index\": I, \"type\": T, \"barcode_type\": B, \"content\": C, \"readable\": true|false,\n"
                 " \"reason\": R, \"module_px\": M}\n"
                 "I ist die Stelle des Eintrags im Array \"objects\" der Datei, B fehlt bei QR-Codes,\n"
                 "C ist, was ein Scanner lesen soll, M die Modulbreite in Pixeln. R ist \"lesbar\",\n"
                 "\"zu schmal\", \"verdeckt\" (allein lesbar, nicht unter den anderen Objekten),\n"
                 "\"abgeschnitten\", \"nicht gezeichnet\", \"nicht geprüft\" (ohne Barcode-Decoder)\n"
                 "oder \"felder\": Der Inhalt enthält Felder {{Name}}, die erst eine Serie je Zeile\n"
                 "füllt und prüft (C ist dann der Inhalt wie eingegeben, M ist 0).\n"
                 "Rückgabewert 1, wenn ein Code nicht lesbar ist, Felder enthält oder nicht geprüft\n"
                 "werden konnte;\n"
                 "die Meldungen gehen auf die Standardfehlerausgabe.\n"),
         _check},
    };
}

}  // namespace lumeva::cli
