// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/send_progress.h"

#include <string>
#include <vector>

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

// One line per reader on stderr, each telling what its reader does, rewritten in
// place as a block: only when stderr is a terminal and the user did not ask for
// quiet; otherwise it writes nothing. Lines are cut to the terminal's width, so
// the block never wraps.
class ReaderProgressLines {
public:
    ReaderProgressLines(std::vector<std::string> readers, bool quiet);
    // Takes a block still shown off the terminal.
    ~ReaderProgressLines();
    ReaderProgressLines(const ReaderProgressLines&) = delete;
    ReaderProgressLines& operator=(const ReaderProgressLines&) = delete;

    bool active() const { return active_; }
    // Sets the reader's line ("READER: state") and draws the block.
    void show(const std::string& reader, const std::string& state);
    // Takes the block off the terminal, so that other text can follow; the next
    // show draws it again below that text.
    void clear();

private:
    void _draw();

    std::vector<std::string> readers_;
    std::vector<std::string> states_;
    bool active_ = false;
    int width_ = 79;
    std::size_t lines_shown_ = 0;
};

// At most width characters of text (UTF-8): the terminal's columns.
std::string cut_to_columns(const std::string& text, int width);

}  // namespace lumeva::cli
