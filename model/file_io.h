#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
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
//   link gets its target created.
// - Only a regular file is replaced: a folder, device, FIFO or socket is refused
//   and left untouched.
// - A file with a single name is replaced by a temporary file written, synced and
//   renamed in its folder; owner (where the process may set it) and mode are kept,
//   and the folder is synced after the rename.
// - A file with several hard links is rewritten in place so every name sees the
//   new content; its old content is kept in a temporary copy until the write has
//   succeeded and is put back if it fails.
// Failures raise LumevaError with a German message naming the file or folder; no
// other exception leaves the function except std::bad_alloc.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// A German description of an errno value.
std::string describe_errno(int error);

}  // namespace lumeva
