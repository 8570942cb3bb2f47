// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-virtual-tag: an e-paper tag on the virtual reader of pcscd, for tests and
// for trying a send without hardware.
#include "model/errors.h"
#include "model/file_io.h"
#include "model/language.h"
#include "model/qt_messages.h"
#include "model/translate.h"
#include "model/version_text.h"
#include "render/png.h"
#include "tag/picksmart.h"
#include "tools/tag_receiver.h"
#include "tools/vpcd_link.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <cstdio>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace {

using namespace lumeva;

// Runs a virtual e-paper tag from the command line: it parses the options, opens the log, then
// connects to the virtual reader and serves one connection after another. Control messages of one
// byte are handled here, longer ones go to the TagReceiver, whose outcome says what to answer,
// whether a picture is to be written and whether the link is to be dropped. How a connection ended
// decides whether the tool reconnects, lays on the next tag or ends. The receiver outlives a
// connection the driver closed and is replaced when the next tag is laid on.
std::string _usage()
{
    return tr_text("VirtualTag",
                   "Aufruf: lumeva-virtual-tag [OPTIONEN]\n"
                   "Ein virtueller Tag für den virtuellen Reader von pcscd (vsmartcard-vpcd). Er verbindet\n"
                   "sich mit 127.0.0.1:35963 (Reader \"Virtual PCD 00 00\"), beantwortet jeden Befehl mit\n"
                   "90 00, setzt das gesendete Bild aus Kopf- und Bildrahmen zusammen und schreibt es als PNG.\n"
                   "\n"
                   "  --png DATEI      das Bild, wie der Tag es zeigt (Vorgabe: virtual-tag.png; mit\n"
                   "                   --tags ein Muster mit {n} für die Nummer des Tags, Vorgabe:\n"
                   "                   tag-{n}.png)\n"
                   "  --bitmap DATEI   zusätzlich das empfangene Bitmap (4736 Byte; {n} wie bei --png)\n"
                   "  --log DATEI      jede empfangene APDU als Zeile in Hex (Vorgabe: virtual-tag.log)\n"
                   "  --host NAME      Adresse des virtuellen Readers (Vorgabe: 127.0.0.1)\n"
                   "  --port N         dessen Port (Vorgabe: 35963; 35964 ist \"Virtual PCD 00 01\")\n"
                   "  --status XXYY    jede APDU mit diesem Status beantworten, z. B. 6A82\n"
                   "  --status-from N  den Status erst ab Rahmen N einer Übertragung (der Kopfrahmen\n"
                   "                   ist 1), die Rahmen davor mit 90 00\n"
                   "  --vanish-at K    nach der Antwort auf Bildrahmen K-1 (bei 0: auf den Kopfrahmen)\n"
                   "                   verschwinden, so dass Bildrahmen K (ab 0) scheitert, und enden\n"
                   "                   (mit --tags: nur der Tag --vanish-tag verschwindet so)\n"
                   "  --once           enden, wenn die Verbindung endet (sonst neu verbinden)\n"
                   "  --tags N         N Tags nacheinander auflegen: jeder wird nach einem vollständig\n"
                   "                   empfangenen Bild abgenommen, nach der Pause liegt der nächste auf;\n"
                   "                   nach dem N-ten enden\n"
                   "  --pause S        Sekunden zwischen zwei Tags (Vorgabe: 1; höchstens 60)\n"
                   "  --vanish-tag T   der Tag (ab 1), der bei --vanish-at verschwindet (Vorgabe: 1)\n"
                   "  --take-idle S    mit --tags: einen Tag, der S Sekunden lang keinen Befehl bekommen\n"
                   "                   hat, auch ohne Bild abnehmen (wie eine Hand, die einen Tag nach\n"
                   "                   der Meldung \"aktuell\" wieder wegnimmt)\n"
                   "  --uid HEX        GET DATA (FF CA 00 00 00) mit dieser UID beantworten, z. B.\n"
                   "                   04A1B2C3D4E5F6; mit --tags bekommt Tag n die UID um n-1\n"
                   "                   hochgezählt (Vorgabe: keine UID, Antwort 6A 81)\n"
                   "  --uid-list L     mit --tags die UIDs der Tags, durch Kommas getrennt (ein Tag\n"
                   "                   ohne Eintrag oder mit leerem Eintrag hat keine UID)\n"
                   "  --version        die Version ausgeben\n");
}

// A contactless card with T=1 and no historical bytes.
const std::vector<std::uint8_t> _ATR = {0x3B, 0x80, 0x80, 0x01, 0x01};

// What the command line sets. uid and uid_list stay apart from receiver.uid because the UID of
// each tag is worked out from them when its receiver is made. An unset uid_list means that the
// option was not given; a list that is set takes precedence over uid.
struct _Options {
    std::string png;  // empty: the default of the mode
    std::string bitmap;
    std::string log = "virtual-tag.log";
    std::string host = "127.0.0.1";
    int port = 35963;
    bool once = false;
    TagReceiverOptions receiver;
    std::size_t tags = 0;  // 0: one tag that stays
    double pause = 1.0;
    double take_idle = 0;  // 0: a tag stays until its picture is complete
    std::size_t vanish_tag = 1;
    std::vector<std::uint8_t> uid;                   // --uid
    std::optional<std::vector<std::vector<std::uint8_t>>> uid_list;  // --uid-list
};

// Reads 1 to 10 bytes written as pairs of hex digits: "04A1" gives 04 A1. Empty text, an odd
// number of digits or more than 20 of them fail. After a failure uid may hold the bytes read so
// far.
bool _parse_uid(const std::string& text, std::vector<std::uint8_t>& uid)
{
    uid.clear();
    if (text.size() % 2 != 0 || text.size() > 20) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        // Both digits are checked first because std::stoul alone would take a sign or a leading
        // blank, as in "+4". The cast keeps negative char values out of isxdigit, where they are
        // undefined.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return false;
        uid.push_back(static_cast<std::uint8_t>(std::stoul(text.substr(i, 2), nullptr, 16)));
    }
    return !uid.empty();
}

// Empty items are kept as empty UIDs so that the position in the list stays the number of the tag:
// "04A1,,04A3" gives three entries, the second one empty. A comma at the end adds an empty entry
// too. One bad item fails the whole list.
bool _parse_uid_list(const std::string& text, std::vector<std::vector<std::uint8_t>>& list)
{
    list.clear();
    std::size_t begin = 0;
    for (;;) {
        const std::size_t comma = text.find(',', begin);
        const std::string item = text.substr(begin, comma == std::string::npos ? std::string::npos : comma - begin);
        std::vector<std::uint8_t> uid;
        if (!item.empty() && !_parse_uid(item, uid)) return false;
        list.push_back(uid);
        if (comma == std::string::npos) return true;
        begin = comma + 1;
    }
}

// The file name for tag number n: {n} in the pattern replaced by the number.
std::string _numbered(const std::string& pattern, std::size_t n)
{
    std::string name = pattern;
    // Every {n} is replaced, so "tag-{n}.png" becomes "tag-3.png" for tag 3; the search goes on
    // behind the inserted digits. A pattern without {n} comes back unchanged.
    for (std::size_t at = name.find("{n}"); at != std::string::npos; at = name.find("{n}", at)) {
        const std::string number = std::to_string(n);
        name.replace(at, 3, number);
        at += number.size();
    }
    return name;
}

// Takes decimal digits only, so a sign or a blank fails. The limit of nine digits keeps the number
// within even a 32-bit long, so std::stol cannot throw. A number above max is still stored in
// value, though the result is false.
bool _parse_number(const std::string& text, long max, long& value)
{
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::stol(text);
    return value <= max;
}

// Seconds from 0 to 60, with a decimal point or comma.
bool _parse_seconds(const std::string& text, double& seconds)
{
    if (text.empty() || text.size() > 8) return false;
    std::string plain = text;
    int points = 0;
    // A comma is turned into a point, so "1,5" is handled like "1.5". A second point or a point
    // alone fails below, and seconds keeps its old value on every failure.
    for (char& c : plain) {
        if (c == ',') c = '.';
        if (c == '.') ++points;
        else if (c < '0' || c > '9') return false;
    }
    if (points > 1 || plain == ".") return false;
    const double value = std::strtod(plain.c_str(), nullptr);
    if (!(value >= 0 && value <= 60)) return false;
    seconds = value;
    return true;
}

// Takes exactly four hex digits: "6A82" gives sw1 0x6A and sw2 0x82. r is changed only when the
// text is good.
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
            std::cout << _usage();
            // A negative result means that the work is done without an error; main turns it into
            // exit code 0.
            return -1;
        }
        if (a == "--version") {
            std::cout << version_text("lumeva-virtual-tag");
            return -1;
        }
        if (a == "--once") {
            o.once = true;
            continue;
        }
        // The options without a value are dealt with above. Whatever gets here needs the argument
        // after it, so a last argument standing alone is either unknown or incomplete.
        if (i + 1 >= argc) {
            std::cerr << fill_text(tr_text("VirtualTag", "Unbekannte Option oder fehlender Wert: %1"), {a}) << "\n\n"
                      << _usage();
            return 2;
        }
        const std::string v = argv[++i];
        long n = 0;
        // Each branch joins the name of an option with the check of its value, so a bad value ends
        // in the last else just as an unknown name does. The branches with an empty body have
        // already stored their result while the condition was evaluated. An option given twice
        // takes the later value.
        if (a == "--png") {
            o.png = v;
        } else if (a == "--bitmap") {
            o.bitmap = v;
        } else if (a == "--log") {
            // An empty name switches the log off, as main then opens no file.
            o.log = v;
        } else if (a == "--host") {
            o.host = v;
        } else if (a == "--port" && _parse_number(v, 65535, n) && n > 0) {
            o.port = static_cast<int>(n);
        } else if (a == "--status" && _parse_status(v, o.receiver)) {
        } else if (a == "--status-from" && _parse_number(v, 100000000, n) && n > 0) {
            o.receiver.status_from_frame = static_cast<std::size_t>(n);
        } else if (a == "--vanish-at" && _parse_number(v, 100000000, n)) {
            o.receiver.vanish_at_image_frame = static_cast<std::size_t>(n);
        } else if (a == "--tags" && _parse_number(v, 100000, n) && n > 0) {
            o.tags = static_cast<std::size_t>(n);
        } else if (a == "--vanish-tag" && _parse_number(v, 100000, n) && n > 0) {
            o.vanish_tag = static_cast<std::size_t>(n);
        } else if (a == "--pause" && _parse_seconds(v, o.pause)) {
        } else if (a == "--take-idle" && _parse_seconds(v, o.take_idle) && o.take_idle > 0) {
        } else if (a == "--uid" && _parse_uid(v, o.uid)) {
        } else if (a == "--uid-list" && _parse_uid_list(v, o.uid_list.emplace())) {
        } else {
            std::cerr << fill_text(tr_text("VirtualTag", "Ungültige Option: %1 %2"), {a, v}) << "\n\n" << _usage();
            return 2;
        }
    }
    // The default can be chosen only after the loop, because --tags may come after --png or be
    // absent.
    if (o.png.empty()) o.png = o.tags > 0 ? "tag-{n}.png" : "virtual-tag.png";
    // Without {n} all tags would share one file name and each picture would replace the one
    // before.
    if (o.tags > 0 && o.png.find("{n}") == std::string::npos) {
        std::cerr << tr_text("VirtualTag", "Mit --tags braucht --png ein {n} im Namen") << "\n\n" << _usage();
        return 2;
    }
    return 0;
}

// The PNG shows the picture as the tag does, while the bitmap file holds the received bytes
// unchanged. Both writes share one try block, so when the PNG fails the bitmap file is not written
// either.
void _write_picture(const _Options& o, const TagReceiver& receiver, std::size_t tag)
{
    const std::string png = _numbered(o.png, tag);
    try {
        write_file_atomic(png, encode_png(tag_picture(receiver.bitmap(), receiver.width(), receiver.height())));
        if (!o.bitmap.empty()) {
            write_file_atomic(_numbered(o.bitmap, tag),
                              std::string(receiver.bitmap().begin(), receiver.bitmap().end()));
        }
        std::cout << fill_text(tr_text("VirtualTag", "Bild empfangen: %1"), {png}) << std::endl;
    } catch (const std::exception& e) {
        // The tag keeps serving; the picture of the next transfer may be written again.
        std::cerr << fill_text(tr_text("VirtualTag", "Bild konnte nicht geschrieben werden: %1"), {e.what()})
                  << std::endl;
    }
}

// How serving a connection ended: the driver closed it, the tag vanished before a
// frame, or (with --tags) the tag was taken away after a complete picture.
enum class _End { closed, vanished, taken_away };

// Serves one connection until it ends.
_End _serve(VpcdLink& link, TagReceiver& receiver, const _Options& o, std::FILE* log, std::size_t tag)
{
    // Only messages longer than one byte move this time on, so the polling of the driver does not
    // count as use. Starting at the connection means that a tag which never gets a command is
    // taken away as well. The check runs only when a one-byte message arrives: with --take-idle 2
    // and a poll about every 400 ms the tag goes after some 2 to 2.4 seconds. While a picture is
    // being received the check is suspended.
    auto last_command = std::chrono::steady_clock::now();
    while (auto message = link.receive()) {
        const std::vector<std::uint8_t>& m = *message;
        // vpcd asks for the ATR every 400 ms or so, which brings us here to look at the time.
        if (o.tags > 0 && o.take_idle > 0 && !receiver.receiving() && m.size() == 1 &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - last_command).count() > o.take_idle) {
            link.abort();
            return _End::taken_away;
        }
        if (m.size() > 1) last_command = std::chrono::steady_clock::now();
        // Of the control messages only the request for the ATR is answered. Power off and reset
        // drop a half-received picture; power on needs no action and falls to the default.
        if (m.size() == 1) {
            switch (m[0]) {
            case VPCD_GET_ATR: link.send(_ATR); break;
            case VPCD_POWER_OFF:
            case VPCD_RESET: receiver.power_lost(); break;
            default: break;
            }
            continue;
        }
        // A message of length zero is neither a control message nor an APDU; it is not logged and
        // gets no answer.
        if (m.empty()) continue;
        if (log) {
            std::fprintf(log, "%s\n", hex_bytes(m).c_str());
            // Flushed line by line so that the log can be read while the tool runs and is not lost
            // if the process is killed.
            std::fflush(log);
        }
        const TagReceiver::Outcome out = receiver.on_apdu(m);
        // The picture is on disk before the last frame is answered.
        if (out.picture_complete) _write_picture(o, receiver, tag);
        // A failed send ends like a connection closed by the driver: the tag number stays the same
        // and main connects again unless --once is given.
        if (!link.send(out.response)) break;
        // Tested only after the answer is sent, because frame K - 1 must still succeed for the
        // sender to reach frame K. The option can be dereferenced here since on_apdu sets the flag
        // only when it has a value.
        if (out.vanish_after_reply) {
            link.abort();
            std::cout << fill_text(tr_text("VirtualTag", "Verschwunden vor Bildrahmen %1"),
                                   {std::to_string(*o.receiver.vanish_at_image_frame)})
                      << std::endl;
            return _End::vanished;
        }
        // The last frame is answered; the hand takes the tag off the reader.
        if (out.picture_complete && o.tags > 0) {
            link.abort();
            return _End::taken_away;
        }
    }
    link.close();
    return _End::closed;
}

}  // namespace

// Exits with 0 after the help, the version or a finished run, with 1 when the log cannot be opened
// and with 2 for bad options. Without --once, --tags or --vanish-at the loop has no end of its
// own.
int main(int argc, char** argv)
{
    // English messages when the system language is not German.
    load_translations();
    // The toolkit's messages stay visible; a fatal one ends the tool with exit code 1.
    install_qt_message_handler(true);
    // The options are parsed after the translations are loaded, since _parse prints translated
    // messages.
    _Options o;
    if (const int r = _parse(argc, argv, o); r != 0) return r < 0 ? 0 : r;

    std::FILE* log = nullptr;
    if (!o.log.empty()) {
        // Links are followed as a save follows them.
        int fd = -1;
        try {
            fd = open_for_saving(o.log, O_WRONLY | O_CREAT | O_TRUNC);
        } catch (const LumevaError& e) {
            std::cerr << e.what() << "\n";
            return 1;
        }
        if (fd >= 0) log = ::fdopen(fd, "w");
        if (!log) {
            // errno is saved first because close may change it. When fdopen fails it does not take
            // over the descriptor, so that is closed here; when it succeeds, the fclose at the end
            // closes both.
            const int error = errno;
            if (fd >= 0) ::close(fd);
            std::cerr << fill_text(tr_text("VirtualTag", "Protokoll kann nicht geschrieben werden: %1: %2"),
                                   {o.log, describe_errno(error)})
                      << "\n";
            return 1;
        }
    }
    // Without --tags one tag stays on the reader for every transfer; with it every
    // tag is fresh, and only the chosen one vanishes at the frame.
    auto receiver_options = [&](std::size_t tag) {
        TagReceiverOptions r = o.receiver;
        // Without --tags the single tag keeps the setting, whatever --vanish-tag says.
        if (o.tags > 0 && tag != o.vanish_tag) r.vanish_at_image_frame.reset();
        // Tag numbers start at 1 and list positions at 0. With two entries tag 2 gets the second
        // and tag 3 has no UID, so its GET DATA is answered with 6A 81. With --uid 04A1 instead,
        // tag 3 gets 04 A3.
        if (o.uid_list) r.uid = tag <= o.uid_list->size() ? (*o.uid_list)[tag - 1] : std::vector<std::uint8_t>{};
        else if (!o.uid.empty()) r.uid = counted_uid(o.uid, tag);
        return r;
    };
    std::size_t tag = 1;
    auto receiver = std::make_unique<TagReceiver>(receiver_options(tag));
    VpcdLink link;
    bool told_waiting = false;
    for (;;) {
        std::string error;
        // Tried again about every 200 ms without a limit, also with --once, so the tool may be
        // started before the driver. told_waiting keeps this to one line of output for each wait,
        // and a connection resets it.
        if (!link.open(o.host, o.port, error)) {
            if (!told_waiting) {
                std::cout << fill_text(tr_text("VirtualTag", "Warte auf den virtuellen Reader %1:%2 (%3) ..."),
                                       {o.host, std::to_string(o.port), error})
                          << std::endl;
                told_waiting = true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            continue;
        }
        told_waiting = false;
        std::cout << fill_text(tr_text("VirtualTag", "Verbunden mit %1:%2"), {o.host, std::to_string(o.port)})
                  << std::endl;
        if (o.tags > 0) {
            std::cout << fill_text(tr_text("VirtualTag", "Tag %1 von %2 aufgelegt"),
                                   {std::to_string(tag), std::to_string(o.tags)})
                      << std::endl;
        }
        const _End end = _serve(link, *receiver, o, log, tag);
        // With --tags a tag that vanished or was taken away makes room for the next. After a
        // connection closed by the driver the same tag stays on and the code below handles it as
        // in a run without --tags.
        if (o.tags > 0 && end != _End::closed) {
            std::cout << fill_text(tr_text("VirtualTag", "Tag %1 abgenommen"), {std::to_string(tag)}) << std::endl;
            // With --tags 3 the number becomes 4 after the third tag, and the loop ends without
            // another pause.
            if (++tag > o.tags) break;
            // Built anew because the UID and the vanishing depend on the tag number, and so that
            // no bitmap or frame count passes from one tag to the next.
            receiver = std::make_unique<TagReceiver>(receiver_options(tag));
            // Long enough for the service to see the reader empty before the next tag.
            std::this_thread::sleep_for(std::chrono::duration<double>(o.pause));
            continue;
        }
        // Only a run without --tags gets here with a vanished tag; its one tag does not come back.
        if (end == _End::vanished) break;
        std::cout << tr_text("VirtualTag", "Verbindung beendet") << std::endl;
        // The receiver is used again for the next connection. Without this, image frames arriving
        // there without a header would be added to the interrupted picture.
        receiver->power_lost();
        if (o.once) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    if (log) std::fclose(log);
    return 0;
}
