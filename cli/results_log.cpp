// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/results_log.h"

#include "model/errors.h"
#include "model/file_io.h"
#include "model/translate.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeva::cli {

namespace {

// Keeps a CSV log of a series through one descriptor, held from the constructor to the destructor.
// The constructor either writes the header to an empty file or compares it with the first line
// already there. After that add() formats a line and _append() writes and syncs it. Failures to
// open, write or sync come together in _unwritable(), which names the path.
[[noreturn]] void _unwritable(const std::string& path, int error)
{
    throw LumevaError(fill_text(tr_text("ResultsLog", "Das Protokoll %1 kann nicht geschrieben werden: %2"),
                                {path, describe_errno(error)}));
}

std::string _header(const std::vector<std::string>& extra_columns)
{
    // Existing logs are compared with this text byte for byte, so changing a name or the order
    // here makes them refuse further lines.
    std::string line = "row,reader,result,time,seconds,message";
    for (const auto& column : extra_columns) line += "," + csv_field(column);
    return line + "\n";
}

}  // namespace

std::string csv_field(const std::string& value)
{
    // A field with a special character is put in quotes and its own quotes are doubled: 5" pipe
    // becomes "5"" pipe".
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

ResultsLog::ResultsLog(const std::string& path, const std::vector<std::string>& extra_columns) : path_(path)
{
    // Links are followed as a save follows them.
    fd_ = open_for_saving(path, O_RDWR | O_CREAT | O_APPEND);
    struct stat st {};
    // Only a regular file has the size and the readable beginning that the header check relies on.
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
        // Set after close(), which can itself change errno; the next test reads it.
        errno = EISDIR;
    }
    if (fd_ < 0) _unwritable(path, errno);
    const std::string header = _header(extra_columns);
    if (st.st_size == 0) {
        _append(header);
        return;
    }
    // The file's first line, read through the appending descriptor's own file.
    std::string first(header.size(), '\0');
    // pread() takes its own offset, so the appending is not disturbed; it is the reason for
    // opening with O_RDWR.
    const ssize_t n = ::pread(fd_, first.data(), first.size(), 0);
    // The header includes its line break, so a file with further columns after "message" does not
    // match. A file shorter than the header gives a smaller n and is refused as well.
    if (n != static_cast<ssize_t>(header.size()) || first != header) {
        ::close(fd_);
        fd_ = -1;
        throw LumevaError(fill_text(tr_text("ResultsLog", "Das Protokoll %1 hat andere Spalten als %2: Es wird nicht "
                                                          "ergänzt (ein neues Protokoll anlegen)"),
                                    {path, header.substr(0, header.size() - 1)}));
    }
}

ResultsLog::~ResultsLog()
{
    if (fd_ >= 0) ::close(fd_);
}

void ResultsLog::add(std::size_t row, const std::string& reader, bool written, double seconds,
                     const std::string& message, const std::vector<std::string>& extra)
{
    char when[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    // If the conversion fails, when stays empty and the line keeps its number of fields.
    if (gmtime_r(&now, &utc)) std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // Whole tenths, so the point does not depend on the locale.
    const long long tenths = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 10) : 0;
    // 12.34 seconds are 123 tenths and give "12.3"; a negative or non-finite time gives "0.0".
    const std::string duration = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    std::string line = std::to_string(row) + "," + csv_field(reader) + "," + (written ? "written" : "failed") + "," +
                       when + "," + duration + "," + csv_field(message);
    // The number of values is not compared with the header; the caller must pass them in the order
    // and number of the extra columns.
    for (const auto& value : extra) line += "," + csv_field(value);
    _append(line + "\n");
}

void ResultsLog::_append(const std::string& line)
{
    // One write per line: with O_APPEND it lands whole at the end.
    std::size_t done = 0;
    // A short write is continued from where it stopped, and an interrupted one is repeated.
    while (done < line.size()) {
        const ssize_t n = ::write(fd_, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 sets no errno, so it is reported as a full disk.
        if (n <= 0) _unwritable(path_, n < 0 ? errno : ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    // EINVAL and EROFS mean that the file does not support syncing, not that the data was lost.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) _unwritable(path_, errno);
}

}  // namespace lumeva::cli
