// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/send_progress.h"

#include "model/translate.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

// Turns the state and the result of a send into text for people. progress_text words a single
// report, and progress_line puts a bar before that text and cuts the line to a width; sent_text
// words the success and takes its duration from seconds_text. The functions only read their
// arguments.
std::string progress_text(const SendProgress& p)
{
    if (p.phase == SendProgress::Phase::transferring)
        return fill_text(tr_text("SendProgress", "Übertrage %1 von %2"),
                         {std::to_string(p.frame), std::to_string(p.frames)});
    if (p.attempt > 1)
        return fill_text(tr_text("SendProgress", "Verbinde… (Versuch %1 von %2)"),
                         {std::to_string(p.attempt), std::to_string(p.attempts)});
    return tr_text("SendProgress", "Verbinde…");
}

std::string seconds_text(double seconds)
{
    // NaN, infinity and negative values are all shown as zero.
    return decimal_text(std::isfinite(seconds) && seconds > 0 ? seconds : 0, 1);
}

std::string sent_text(const std::string& reader, double seconds, const TagUid& uid)
{
    if (uid) {
        return fill_text(tr_text("SendProgress", "Gesendet an Tag %1 auf %2 (%3 s)"),
                         {*uid, reader, seconds_text(seconds)});
    }
    return fill_text(tr_text("SendProgress", "Gesendet an %1 (%2 s)"), {reader, seconds_text(seconds)});
}

std::string progress_line(const SendProgress& p, int width)
{
    constexpr int BAR = 20;
    // Frame 37 of 74 gives 37 * 20 / 74 = 10 filled cells. The test for frames > 0 prevents a
    // division by zero, and the clamp keeps the bar within its 20 cells.
    const int filled = p.phase == SendProgress::Phase::transferring && p.frames > 0
                           ? std::clamp(p.frame, 0, p.frames) * BAR / p.frames
                           : 0;
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#');
    for (int i = filled; i < BAR; ++i) line += "·";
    line += "] " + progress_text(p);
    // Cut by characters, not bytes: the text holds multi-byte UTF-8 characters.
    std::string cut;
    int columns = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // Bytes of the form 10xxxxxx continue a character and don't count as a column, so the cut
        // falls only before a character's first byte. A width of 0 gives an empty line.
        if ((c & 0xC0) != 0x80 && ++columns > width) break;
        cut += line[i];
    }
    return cut;
}

}  // namespace lumeva
