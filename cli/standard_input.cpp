// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_input.h"

#include "cli/command.h"
#include "model/errors.h"
#include "model/file_io.h"
#include "model/translate.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <unistd.h>

namespace lumeva::cli {

// Reads standard input to its end into memory, once per process and up to a given size.
// check_one_standard_input() lets a command refuse a second "-" among its inputs before anything
// is read.
std::string read_standard_input(std::uintmax_t max_bytes)
{
    // Standard input ends once; a second reader would get nothing and take it for
    // an empty file.
    static std::atomic<bool> taken = false;
    // exchange() tests and sets in one step, so even with several threads just one caller gets
    // past. The mark stays set when the read fails.
    if (taken.exchange(true))
        throw LumevaError(tr_text("StandardInput", "Die Standardeingabe ist schon gelesen"));
    std::string data;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n < 0) {
            // Copied at once, because later calls can change errno.
            const int error = errno;
            if (error == EINTR) continue;
            throw LumevaError(tr_text("StandardInput", "Die Standardeingabe konnte nicht gelesen werden: ") +
                              describe_errno(error));
        }
        if (n == 0) return data;
        // Tested before appending, so data does not grow beyond max_bytes; input of exactly that
        // size is accepted.
        if (data.size() + static_cast<std::size_t>(n) > max_bytes)
            throw LumevaError(fill_text(tr_text("StandardInput", "Die Standardeingabe ist zu groß (mehr als %1 MB)"),
                                        {std::to_string(max_bytes / (1024 * 1024))}));
        data.append(buf, static_cast<std::size_t>(n));
    }
}

void check_one_standard_input(const std::vector<std::string>& inputs)
{
    if (std::count(inputs.begin(), inputs.end(), STANDARD_STREAM) > 1)
        throw UsageError{tr_text("StandardInput", "Nur eine Eingabe kann die Standardeingabe (-) sein")};
}

}  // namespace lumeva::cli
