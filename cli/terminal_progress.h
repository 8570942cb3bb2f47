// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/send_progress.h"

#include <string>

namespace lumeva::cli {

// The send's progress as one line on stderr, rewritten in place: only when stderr
// is a terminal and the user did not ask for quiet; otherwise it writes nothing.
class TerminalProgress {
public:
    explicit TerminalProgress(bool quiet);
    // Clears a line still shown (the send failed; its message follows).
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool active() const { return active_; }
    void show(const SendProgress& progress);
    // Takes a line still shown off the terminal, so that other text can follow.
    void clear();
    // Replaces the line with "Gesendet an …" and ends it.
    void sent(const std::string& reader, double seconds, const TagUid& uid = std::nullopt);

private:
    void _write_line(const std::string& text, bool end);

    bool active_ = false;
    bool line_shown_ = false;
    int width_ = 79;
};

}  // namespace lumeva::cli
