// SPDX-License-Identifier: GPL-3.0-or-later
// The readability check of a layout's QR codes and barcodes.
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/layout_input.h"
#include "cli/standard_output.h"
#include "model/translate.h"

#include <algorithm>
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
    std::vector<ObjectProblem> failed;
    const RgbImage picture = compose_store(store, failure, failed);
    std::vector<CodeVerdict> verdicts = check_layout_codes(store, picture, failure);
    write_stdout(verdict_lines(doc, verdicts));
    // A code that failed to draw is named once, with its reason.
    std::erase_if(verdicts, [&](const CodeVerdict& v) {
        return std::any_of(failed.begin(), failed.end(), [&](const ObjectProblem& f) { return f.id == v.id; });
    });
    const std::string problems = object_problem_lines(failed) + unreadable_messages(verdicts) +
                                 fields_hint(verdicts) + unchecked_note(verdicts);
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
                 "die Meldungen gehen auf die Standardfehlerausgabe.\n"),
         _check},
    };
}

}  // namespace lumeva::cli
