// SPDX-License-Identifier: GPL-3.0-or-later
// The commands on the tag: readers, send (series has a file of its own).
#include "cli/code_report.h"
#include "cli/command.h"
#include "cli/layout_input.h"
#include "cli/standard_output.h"
#include "cli/terminal_progress.h"

#include "model/errors.h"
#include "model/translate.h"
#include "render/tag_bitmap.h"
#include "tag/pcsc_api.h"
#include "tag/pcsc_client.h"
#include "tag/reader_selection.h"

#include <chrono>
#include <iostream>
#include <string>

namespace lumeva::cli {

namespace {

// Implements two commands and hands them out as table entries whose last field is the handler to
// run. Listing asks the PC/SC client for its readers and turns the answer into output and an exit
// code. Sending runs in a fixed order: load and compose the layout, check its codes, convert the
// picture to bytes, and only then create a client, pick a reader and transmit. Any refusal over
// the layout therefore happens before PC/SC is touched. Failures leave as exceptions; neither
// handler catches them for good.
int _readers(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {});
    if (!p.positional.empty()) throw UsageError{tr_text("TagCommands", "Der Befehl nimmt keine Argumente")};
    PcscClient client(nullptr);
    const ReaderListing listing = client.reader_listing();
    std::string out;
    // Each name ends in its own newline, so two readers A and B give "A\nB\n" and an empty listing
    // writes an empty string.
    for (const auto& name : listing.names) out += name + "\n";
    write_stdout(out);
    if (!listing.names.empty()) return EXIT_OK;
    // A service without readers is an answer; a service that cannot be asked is not.
    std::cerr << listing.empty_reason() << std::endl;
    // Reached only with no names: both "success" and "no readers available" count as a valid empty
    // answer, while any other status is a failure.
    return listing.status == pcsc_code::SUCCESS || listing.status == pcsc_code::E_NO_READERS_AVAILABLE
               ? EXIT_OK
               : EXIT_FAILURE_MESSAGE;
}

int _send(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {"--reader"}, {"--force", "--quiet"});
    if (p.positional.size() != 1) throw UsageError{tr_text("TagCommands", "Genau eine Layout-Datei erwartet")};
    // Composition failures carry no prefix, as in the editor's error box.
    const ObjectStore store = store_from_document(load_layout_document(p.positional[0]));
    // The refusal text is used only without --force; with it, the messages go to stderr and the
    // picture lacks those objects. Both prefixes are empty, so messages appear unadorned.
    const RgbImage picture = compose_store(
        store, "", {p.flag("--force"), tr_text("TagCommands", "Nicht gesendet; --force sendet ohne diese Objekte."), ""});
    // The codes are read back before any reader is contacted.
    if (!p.flag("--force")) {
        // The check needs the composed picture as well as the store, so it must follow
        // composition. Any unreadable message stops the command; codes that merely went unchecked
        // produce a note on stderr and sending goes on.
        const std::vector<CodeVerdict> verdicts = check_layout_codes(store, picture, "");
        const std::string problems = unreadable_messages(verdicts);
        if (!problems.empty())
            throw LumevaError(problems + fields_hint(verdicts) +
                              tr_text("TagCommands", "Nicht gesendet; --force sendet trotzdem."));
        std::cerr << unchecked_note(verdicts);
    } else {
        // With --force the codes are not read back at all, so this note is the only output about
        // them.
        std::cerr << placeholder_note(store);
    }
    const std::vector<std::uint8_t> bitmap = image_to_dmn_bytes(picture);

    // The client's progress messages are discarded, as the editor does.
    PcscClient client([](const std::string&) {});
    ReaderSelection selection;
    // Fills the selection that the next steps rely on: the reader list, the reason when it is
    // empty, and the text naming the reader. Without --reader that text is left as refresh set it.
    selection.refresh(client);
    if (const std::string* reader = p.option("--reader")) {
        // The named reader takes the place of the editor's choice in its reader row;
        // one that is not listed fails in the connection attempts.
        if (selection.available_readers.empty()) throw LumevaError(selection.empty_reason);
        selection.text = *reader;
    }
    TerminalProgress progress(p.flag("--quiet"));
    // The callback holds progress by reference, so the client must not report progress once that
    // object is gone. It is installed only when progress is active.
    if (progress.active()) client.set_progress([&](const SendProgress& s) { progress.show(s); });
    // Started after the reader listing, so the reported duration covers send_to_tag and the
    // disconnect. The steady clock keeps it immune to changes of the system time.
    const auto began = std::chrono::steady_clock::now();
    TagUid uid;
    try {
        uid = send_to_tag(client, selection, bitmap);
    } catch (...) {
        // Disconnects on every exception type, then rethrows the original unchanged so the caller
        // still sees its type and message.
        client.disconnect();
        throw;
    }
    client.disconnect();
    progress.sent(selection.text, std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count(),
                  uid);
    return EXIT_OK;
}

}  // namespace

std::vector<Command> tag_commands()
{
    // The texts are translated when this function runs, so the translation must be set up before
    // the call.
    return {
        {"readers", tr_text("TagCommands", "die Reader des PC/SC-Dienstes auflisten"),
         tr_text("TagCommands",
                 "Aufruf: lumeva-cli readers\n"
         "Gibt die Namen der Reader aus, die der PC/SC-Dienst meldet, einen je Zeile und in\n"
         "seiner Reihenfolge. Ohne Reader bleibt die Ausgabe leer, und die\n"
         "Standardfehlerausgabe sagt \"Kein Reader gefunden\" (Rückgabewert 0). Läuft der\n"
         "Dienst nicht, sagt sie \"Der PC/SC-Dienst läuft nicht (pcscd)\", Rückgabewert 1.\n"),
         _readers},
        {"send", tr_text("TagCommands", "ein Layout an den Tag senden"),
         tr_text("TagCommands",
                 "Aufruf: lumeva-cli send LAYOUT [--reader NAME] [--force] [--quiet]\n"
         "Zeichnet das Layout und prüft seine Codes wie lumeva-cli check: lässt sich ein Objekt\n"
         "nicht zeichnen (\"Bild 2 kann nicht gelesen werden: …\"), ist ein Code nicht lesbar\n"
         "oder enthält er Felder {{Name}}, die nur eine Serie füllt, wird ohne --force nicht\n"
         "gesendet (Meldung, Rückgabewert 1), und kein Reader wird angesprochen; --force sendet\n"
         "ohne die Objekte, die sich nicht zeichnen lassen, und für einen EAN-Barcode mit\n"
         "falscher Prüfziffer einen Platzhalter. Dann verbindet es sich mit dem Tag im Reader\n"
         "NAME (ohne --reader mit dem ersten gemeldeten Reader; bis zu drei Versuche) und\n"
         "sendet das Bild wie der Senden-Knopf des Editors. Dauert mindestens 3,65 Sekunden.\n"
         "Gesendet ist erst, wenn der Tag alle 75 Rahmen mit 90 00 beantwortet hat: die erste\n"
         "andere Antwort beendet die Übertragung (\"Der Tag antwortet 6A 82 auf Rahmen 3 von\n"
         "75\"), ein zu früh abgenommener Tag ebenso (\"Tag zu früh abgenommen: 11 von 75\n"
         "Rahmen übertragen\").\n"
         "Ist die Standardfehlerausgabe ein Terminal, zeigt dort eine Zeile den Fortschritt\n"
         "(Verbindungsversuch, übertragene Rahmen, am Ende \"Gesendet an …\"); --quiet\n"
         "schaltet sie ab.\n"
         "Fehler wie \"Kein Reader gefunden\", \"Der PC/SC-Dienst läuft nicht (pcscd)\" oder\n"
         "\"Nicht verbunden: …\" gehen auf die Standardfehlerausgabe, Rückgabewert 1.\n"),
         _send},
    };
}

}  // namespace lumeva::cli
