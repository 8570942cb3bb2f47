// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Reads a whole file; refuses files larger than max_bytes. Failures raise
// LumevaError with a German description. For a regular file the text has room
// for spare_capacity further bytes, so that appending them copies nothing.
std::string read_file_text(const std::filesystem::path& path, std::uintmax_t max_bytes,
                           std::size_t spare_capacity = 0);

// Saves the bytes at path so that a failed save never destroys the earlier file.
// - A symbolic link is followed and its target saved; the link stays. A dangling
//   link gets its target created. In a sticky folder that anyone may write to
//   (such as the system's temporary folder) only a link owned by the folder's
//   owner or by this process's user is followed; the save at any other is refused
//   and nothing is written. This holds for the links of the folders on the way
//   as for the file's, at every step of a chain of links.
// - Only a regular file is replaced: a folder, device, FIFO or socket is refused
//   and left untouched.
// - A file with a single name is replaced by a temporary file written, synced and
//   renamed in its folder; owner (where the process may set it) and mode are kept,
//   and the folder is synced after the rename. The temporary file is private to
//   this user from its creation and has the old file's mode before the first byte
//   is written, so the new content is never more visible than the old one; a new
//   file is created with the usual mode (0666 less the umask).
// - A file with several hard links is rewritten in place so every name sees the
//   new content; its old content is kept in a temporary copy until the write has
//   succeeded and is put back if it fails.
// Failures raise LumevaError with a German message naming the file or folder; no
// other exception leaves the function except std::bad_alloc.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// A file's content made piece by piece while it is written, so that it never has
// to lie in memory whole: each call gives the next piece, which stays valid until
// the next call; an empty piece ends the content.
using ContentPieces = std::function<std::string_view()>;
// The same save for content made in pieces. A piece that cannot be made (no
// memory) fails the save as a failed write does.
void write_file_atomic(const std::filesystem::path& path, const ContentPieces& pieces);
// All pieces joined.
std::string join_pieces(const ContentPieces& pieces);

// Opens the file that saving at path writes, found as write_file_atomic finds it
// (links followed by the same rule), with the open flags, say O_WRONLY | O_CREAT |
// O_APPEND; a file created gets 0666 less the umask. Returns the descriptor, or
// -1 with errno set when the file cannot be opened. Raises LumevaError naming a
// link it refuses to follow. For writers that write a file in place.
int open_for_saving(const std::filesystem::path& path, int flags);

// Calls observer with the descriptor of every file the writer creates (its
// temporary files), right after creating it and before writing to it; nullptr
// ends it. Lets a test see the mode a file has from its first moment.
void observe_created_files(void (*observer)(int fd));

// A German description of an errno value.
std::string describe_errno(int error);

}  // namespace lumeva
