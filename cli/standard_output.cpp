// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/standard_output.h"

#include "model/errors.h"
#include "model/file_io.h"
#include "model/translate.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace lumeva::cli {

namespace {

// Callers hand in errno as a value, so the code is fixed before building the message can change
// it. It leaves by throwing, so the loop in write_stdout cannot run on after an error.
[[noreturn]] void _stdout_failed(int error)
{
    throw LumevaError(tr_text("StandardOutput", "Die Standardausgabe konnte nicht geschrieben werden: ") +
                      describe_errno(error));
}

}  // namespace

void occupy_closed_standard_descriptors()
{
    // Going upwards matters: once 0 is filled, the lowest free number can be 1, then 2.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open returns the lowest free descriptor, which is fd.
        const int placeholder = ::open("/dev/null", (fd == 2 ? O_WRONLY : O_RDONLY));
        if (placeholder >= 0 && placeholder != fd) ::close(placeholder);
    }
}

void write_stdout(std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered: if 4096 of 10000 go out, the next call starts
        // at 4096 with 5904 left.
        const ssize_t n = ::write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            _stdout_failed(errno);
        }
        done += static_cast<std::size_t>(n);
    }
}

void close_stdout()
{
    // Linux releases the descriptor even when close reports EINTR.
    if (::close(STDOUT_FILENO) != 0 && errno != EINTR) _stdout_failed(errno);
}

}  // namespace lumeva::cli
