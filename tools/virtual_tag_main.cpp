// lumeva-virtual-tag: an e-paper tag on the virtual reader of pcscd, for tests and
// for trying a send without hardware.
#include "model/errors.h"
#include "model/file_io.h"
#include "model/language.h"
#include "render/png.h"
#include "tag/picksmart.h"
#include "tools/tag_receiver.h"
#include "tools/vpcd_link.h"

#include "lumeva_version.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace lumeva;

const char* const _USAGE =
    "Aufruf: lumeva-virtual-tag [OPTIONEN]\n"
    "Ein virtueller Tag für den virtuellen Reader von pcscd (vsmartcard-vpcd). Er verbindet\n"
    "sich mit 127.0.0.1:35963 (Reader \"Virtual PCD 00 00\"), beantwortet jeden Befehl mit\n"
    "90 00, setzt das gesendete Bild aus Kopf- und Bildrahmen zusammen und schreibt es als PNG.\n"
    "\n"
    "  --png DATEI      das Bild, wie der Tag es zeigt (Vorgabe: virtual-tag.png)\n"
    "  --bitmap DATEI   zusätzlich das empfangene Bitmap (4736 Byte)\n"
    "  --log DATEI      jede empfangene APDU als Zeile in Hex (Vorgabe: virtual-tag.log)\n"
    "  --host NAME      Adresse des virtuellen Readers (Vorgabe: 127.0.0.1)\n"
    "  --port N         dessen Port (Vorgabe: 35963; 35964 ist \"Virtual PCD 00 01\")\n"
    "  --status XXYY    jede APDU mit diesem Status beantworten, z. B. 6A82\n"
    "  --vanish-at K    nach der Antwort auf Bildrahmen K-1 (bei 0: auf den Kopfrahmen)\n"
    "                   verschwinden, so dass Bildrahmen K (ab 0) scheitert, und enden\n"
    "  --once           enden, wenn die Verbindung endet (sonst neu verbinden)\n"
    "  --version        die Version ausgeben\n";

// A contactless card with T=1 and no historical bytes.
const std::vector<std::uint8_t> _ATR = {0x3B, 0x80, 0x80, 0x01, 0x01};

struct _Options {
    std::string png = "virtual-tag.png";
    std::string bitmap;
    std::string log = "virtual-tag.log";
    std::string host = "127.0.0.1";
    int port = 35963;
    bool once = false;
    TagReceiverOptions receiver;
};

bool _parse_number(const std::string& text, long max, long& value)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stol(text);
    return value <= max;
}

bool _parse_status(const std::string& text, TagReceiverOptions& r)
{
    if (text.size() != 4) return false;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    const unsigned long v = std::stoul(text, nullptr, 16);
    r.sw1 = static_cast<std::uint8_t>(v >> 8);
    r.sw2 = static_cast<std::uint8_t>(v & 0xFF);
    return true;
}

// Returns 0 when the options are good, otherwise the exit code.
int _parse(int argc, char** argv, _Options& o)
{
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::cout << _USAGE;
            return -1;
        }
        if (a == "--version") {
            std::cout << "lumeva-virtual-tag " << LUMEVA_VERSION << "\n";
            return -1;
        }
        if (a == "--once") {
            o.once = true;
            continue;
        }
        if (i + 1 >= argc) {
            std::cerr << "Unbekannte Option oder fehlender Wert: " << a << "\n\n" << _USAGE;
            return 2;
        }
        const std::string v = argv[++i];
        long n = 0;
        if (a == "--png") {
            o.png = v;
        } else if (a == "--bitmap") {
            o.bitmap = v;
        } else if (a == "--log") {
            o.log = v;
        } else if (a == "--host") {
            o.host = v;
        } else if (a == "--port" && _parse_number(v, 65535, n) && n > 0) {
            o.port = static_cast<int>(n);
        } else if (a == "--status" && _parse_status(v, o.receiver)) {
        } else if (a == "--vanish-at" && _parse_number(v, 100000000, n)) {
            o.receiver.vanish_at_image_frame = static_cast<std::size_t>(n);
        } else {
            std::cerr << "Ungültige Option: " << a << " " << v << "\n\n" << _USAGE;
            return 2;
        }
    }
    return 0;
}

void _write_picture(const _Options& o, const TagReceiver& receiver)
{
    try {
        write_file_atomic(o.png, encode_png(tag_picture(receiver.bitmap(), receiver.width(), receiver.height())));
        if (!o.bitmap.empty()) {
            write_file_atomic(o.bitmap, std::string(receiver.bitmap().begin(), receiver.bitmap().end()));
        }
        std::cout << "Bild empfangen: " << o.png << std::endl;
    } catch (const std::exception& e) {
        // The tag keeps serving; the picture of the next transfer may be written again.
        std::cerr << "Bild konnte nicht geschrieben werden: " << e.what() << std::endl;
    }
}

enum class _End { closed, vanished };

// Serves one connection until it ends.
_End _serve(VpcdLink& link, TagReceiver& receiver, const _Options& o, std::FILE* log)
{
    while (auto message = link.receive()) {
        const std::vector<std::uint8_t>& m = *message;
        if (m.size() == 1) {
            switch (m[0]) {
            case VPCD_GET_ATR: link.send(_ATR); break;
            case VPCD_POWER_OFF:
            case VPCD_RESET: receiver.power_lost(); break;
            default: break;
            }
            continue;
        }
        if (m.empty()) continue;
        if (log) {
            std::fprintf(log, "%s\n", hex_bytes(m).c_str());
            std::fflush(log);
        }
        const TagReceiver::Outcome out = receiver.on_apdu(m);
        // The picture is on disk before the last frame is answered.
        if (out.picture_complete) _write_picture(o, receiver);
        if (!link.send(out.response)) break;
        if (out.vanish_after_reply) {
            link.abort();
            std::cout << "Verschwunden vor Bildrahmen " << *o.receiver.vanish_at_image_frame << std::endl;
            return _End::vanished;
        }
    }
    link.close();
    return _End::closed;
}

}  // namespace

int main(int argc, char** argv)
{
    // English messages when the system language is not German.
    load_translations();
    _Options o;
    if (const int r = _parse(argc, argv, o); r != 0) return r < 0 ? 0 : r;

    std::FILE* log = nullptr;
    if (!o.log.empty()) {
        log = std::fopen(o.log.c_str(), "w");
        if (!log) {
            std::cerr << "Protokoll kann nicht geschrieben werden: " << o.log << ": " << describe_errno(errno) << "\n";
            return 1;
        }
    }
    TagReceiver receiver(o.receiver);
    VpcdLink link;
    bool told_waiting = false;
    for (;;) {
        std::string error;
        if (!link.open(o.host, o.port, error)) {
            if (!told_waiting) {
                std::cout << "Warte auf den virtuellen Reader " << o.host << ":" << o.port << " (" << error
                          << ") ..." << std::endl;
                told_waiting = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        told_waiting = false;
        std::cout << "Verbunden mit " << o.host << ":" << o.port << std::endl;
        const _End end = _serve(link, receiver, o, log);
        if (end == _End::vanished) break;
        std::cout << "Verbindung beendet" << std::endl;
        receiver.power_lost();
        if (o.once) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (log) std::fclose(log);
    return 0;
}
