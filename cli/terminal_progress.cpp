// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminal_progress.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace lumeva::cli {

namespace {

// Writes everything it can; a failing terminal only loses the progress line.
void _write_stderr(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Whether the progress goes to the terminal, and the columns a line may take:
// one short of the width, so the cursor never wraps to a new line.
bool _terminal(bool quiet, int& width)
{
    const bool active = !quiet && ::isatty(STDERR_FILENO) == 1;
    winsize size{};
    if (active && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) width = size.ws_col - 1;
    return active;
}

}  // namespace

std::string cut_to_columns(const std::string& text, int width)
{
    std::string cut;
    int columns = 0;
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c & 0xC0) != 0x80 && ++columns > width) break;
        cut += ch;
    }
    return cut;
}

TerminalProgress::TerminalProgress(bool quiet)
{
    active_ = _terminal(quiet, width_);
}

TerminalProgress::~TerminalProgress()
{
    clear();
}

void TerminalProgress::clear()
{
    if (line_shown_) _write_stderr("\r\033[K");
    line_shown_ = false;
}

void TerminalProgress::show(const SendProgress& progress)
{
    if (active_) _write_line(progress_line(progress, width_), false);
}

void TerminalProgress::sent(const std::string& reader, double seconds, const TagUid& uid)
{
    if (active_) _write_line(sent_text(reader, seconds, uid), true);
}

void TerminalProgress::_write_line(const std::string& text, bool end)
{
    _write_stderr("\r" + text + "\033[K" + (end ? "\n" : ""));
    line_shown_ = !end;
}

ReaderProgressLines::ReaderProgressLines(std::vector<std::string> readers, bool quiet)
    : readers_(std::move(readers)), states_(readers_.size())
{
    active_ = _terminal(quiet, width_);
}

ReaderProgressLines::~ReaderProgressLines()
{
    clear();
}

void ReaderProgressLines::show(const std::string& reader, const std::string& state)
{
    if (!active_) return;
    // A line break or tab inside a state would move the cursor out of the block.
    std::string line = state;
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    for (std::size_t i = 0; i < readers_.size(); ++i) {
        if (readers_[i] == reader) states_[i] = line;
    }
    _draw();
}

namespace {

// The cursor stays at the end of the block's last line; going back to its first
// line is a carriage return and moving up.
std::string _to_block_start(std::size_t lines_shown)
{
    std::string s = "\r";
    if (lines_shown > 1) s += "\033[" + std::to_string(lines_shown - 1) + "A";
    return s;
}

}  // namespace

void ReaderProgressLines::clear()
{
    if (lines_shown_ == 0) return;
    _write_stderr(_to_block_start(lines_shown_) + "\033[J");
    lines_shown_ = 0;
}

void ReaderProgressLines::_draw()
{
    std::string block = lines_shown_ ? _to_block_start(lines_shown_) : "\r";
    for (std::size_t i = 0; i < readers_.size(); ++i) {
        if (i > 0) block += "\n";
        block += cut_to_columns(readers_[i] + ": " + states_[i], width_) + "\033[K";
    }
    _write_stderr(block);
    lines_shown_ = readers_.size();
}

}  // namespace lumeva::cli
