// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace lumeva::cli {

// The results of a series as CSV lines appended to a file: one line per row
// written or failed, each synced to the disk before the next tag is asked for, so
// a crash or a power cut loses at most the line being written. A new or empty file
// first gets the header line
//   row,reader,result,time,seconds,message
// followed by the names of the extra columns (the table's columns a user asked
// for). result is "written" or "failed", time the UTC time in ISO 8601 as
// 2026-12-21T04:30:12Z, seconds the time the write took (a failed one too) with a
// decimal point. Fields are quoted as RFC 4180 does when they hold a comma, a
// quote or a line break. The column names and results are fixed English words,
// whatever the user's language, so logs stay comparable and scripts can read
// them. A file that has lines already is extended only when its header is the
// same, so that no file mixes two kinds of lines.
class ResultsLog {
public:
    // Opens (creates) the file for appending; raises LumevaError naming it.
    explicit ResultsLog(const std::string& path, const std::vector<std::string>& extra_columns = {});
    ~ResultsLog();
    ResultsLog(const ResultsLog&) = delete;
    ResultsLog& operator=(const ResultsLog&) = delete;

    // Appends and syncs one line, extra holding the values of the extra columns;
    // raises LumevaError when that fails.
    void add(std::size_t row, const std::string& reader, bool written, double seconds, const std::string& message,
             const std::vector<std::string>& extra = {});

private:
    void _append(const std::string& line);
    std::string path_;
    int fd_ = -1;
};

// One CSV field, quoted when it must be.
std::string csv_field(const std::string& value);

}  // namespace lumeva::cli
