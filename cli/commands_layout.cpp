// The commands on layout files: render, bitmap, boxes, normalize.
#include "cli/command.h"
#include "cli/layout_input.h"
#include "cli/standard_output.h"

#include "model/errors.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/png.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"
#include "render/tag_png.h"

#include <iostream>

namespace lumeva::cli {

namespace {

struct _LayoutAndOutput {
    std::string layout;
    std::string output;
    bool tag = false;  // render --tag: the 1-bit picture the tag shows
};

_LayoutAndOutput _layout_and_output(const std::vector<std::string>& args, const std::vector<std::string>& flags = {})
{
    const ParsedArgs p = parse_args(args, {"-o", "--output"}, flags);
    if (p.positional.size() != 1) throw UsageError{"Genau eine Layout-Datei erwartet"};
    const std::string* out = p.option("-o");
    if (!out) out = p.option("--output");
    if (!out) throw UsageError{"Die Ausgabe fehlt (-o DATEI, oder -o - für die Standardausgabe)"};
    return {p.positional[0], *out, p.flag("--tag")};
}

int _render(const std::vector<std::string>& args)
{
    const auto a = _layout_and_output(args, {"--tag"});
    const RgbImage picture = compose_layout(load_layout_document(a.layout), "Export Fehler: ");
    try {
        write_output(a.output, a.tag ? encode_tag_png(picture) : encode_png(picture));
    } catch (const LumevaError& e) {
        throw LumevaError(std::string("Export Fehler: ") + e.what());
    }
    return EXIT_OK;
}

int _bitmap(const std::vector<std::string>& args)
{
    const auto a = _layout_and_output(args);
    const auto bits = image_to_dmn_bytes(compose_layout(load_layout_document(a.layout), "Senden fehlgeschlagen: "));
    write_output(a.output, std::string(bits.begin(), bits.end()));
    return EXIT_OK;
}

int _boxes(const std::vector<std::string>& args)
{
    const ParsedArgs p = parse_args(args, {});
    if (p.positional.size() != 1) throw UsageError{"Genau eine Layout-Datei erwartet"};
    const LayoutDocument doc = load_layout_document(p.positional[0]);
    const ObjectStore store = store_from_document(doc);
    DrawnBoxMap boxes;
    try {
        compose_scene(store, &boxes);
    } catch (const LumevaError& e) {
        throw LumevaError(std::string("Zeichnen fehlgeschlagen: ") + e.what());
    }
    // The store's records are the document's entries in file order.
    std::string out;
    for (const auto& [id, box] : boxes.entries()) {
        const auto i = store.record_index(id);
        if (!i) continue;
        out += "{\"index\": " + std::to_string(doc.entries[*i].index) + ", \"type\": \"" +
               std::string(kind_word(store.objects()[*i].type)) + "\", \"box\": [" + std::to_string(box.x1) + ", " +
               std::to_string(box.y1) + ", " + std::to_string(box.x2) + ", " + std::to_string(box.y2) + "]}\n";
    }
    write_stdout(out);
    return EXIT_OK;
}

int _normalize(const std::vector<std::string>& args)
{
    const auto a = _layout_and_output(args);
    const ObjectStore store = store_from_document(load_layout_document(a.layout));
    try {
        write_output(a.output, layout_document_text(store, layout_measurer()));
    } catch (const LumevaError& e) {
        throw LumevaError(std::string("Layout konnte nicht gespeichert werden: ") + e.what());
    }
    return EXIT_OK;
}

}  // namespace

std::vector<Command> layout_commands()
{
    return {
        {"render", "das Tag-Bild eines Layouts als PNG schreiben",
         "Aufruf: lumeva-cli render LAYOUT -o AUSGABE.png [--tag]\n"
         "Zeichnet das Layout auf das weiße 296 × 128-Bild des Tags und schreibt es als PNG.\n"
         "--tag schreibt stattdessen ein 1-Bit-PNG mit genau den Pixeln, die der Tag zeigt.\n"
         "-o - schreibt auf die Standardausgabe.\n",
         _render},
        {"bitmap", "die 4736 Byte des Tag-Bitmaps schreiben",
         "Aufruf: lumeva-cli bitmap LAYOUT -o AUSGABE.bin\n"
         "Schreibt das 1-Bit-Bild, wie es an den Tag gesendet wird (4736 Byte).\n"
         "-o - schreibt auf die Standardausgabe.\n",
         _bitmap},
        {"boxes", "die gezeichneten Rahmen der Objekte ausgeben",
         "Aufruf: lumeva-cli boxes LAYOUT\n"
         "Gibt für jedes gezeichnete Objekt, von hinten nach vorne, eine Zeile aus:\n"
         "{\"index\": I, \"type\": T, \"box\": [x1, y1, x2, y2]}\n"
         "I ist die Stelle des Eintrags im Array \"objects\" der Datei.\n",
         _boxes},
        {"normalize", "ein Layout so zurückschreiben, wie der Editor speichert",
         "Aufruf: lumeva-cli normalize LAYOUT -o AUSGABE.lumeva\n"
         "Liest das Layout wie beim Laden (Formatprüfung, Umrechnung auf 296 × 128) und\n"
         "schreibt es wie beim Speichern. -o - schreibt auf die Standardausgabe.\n",
         _normalize},
    };
}

}  // namespace lumeva::cli
