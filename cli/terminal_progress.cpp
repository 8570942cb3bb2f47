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

}  // namespace

TerminalProgress::TerminalProgress(bool quiet)
{
    active_ = !quiet && ::isatty(STDERR_FILENO) == 1;
    winsize size{};
    // One column short of the width, so the cursor never wraps to a new line.
    if (active_ && ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) width_ = size.ws_col - 1;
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

}  // namespace lumeva::cli
