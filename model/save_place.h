// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/file_descriptor.h"

#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace lumeva {

// The folder and the name that saving at a path writes to.
struct SavePlace {
    FileDescriptor folder;        // the folder, opened with O_PATH
    std::string name;             // the file's name in the folder; never empty, "." or ".."
    std::filesystem::path shown;  // the file's path to name in messages
    bool exists = false;          // a file of that name is there (no symbolic link)
    struct stat status{};         // its status when it exists
};

// Finds where saving at path writes, walking the path one name at a time from a
// descriptor of each folder and following symbolic links, of the folders on the
// way and at the end (up to 40). A link that lies in a sticky folder anyone may
// write to is followed only when it belongs to the folder's owner or to this
// process's user, the rule the kernel applies with fs.protected_symlinks; any
// other raises LumevaError naming the link. The path of a file (shown) is the
// given path with the links at its end followed.
// Returns 0, or the errno value of the failure to reach the folder (ENOENT when a
// folder on the way is missing, ENOTDIR when one is no folder, ELOOP for too many
// links); place.shown is set either way. A path whose last name is empty, "." or
// ".." names no file in a folder: it gives EISDIR when it names a folder and
// EINVAL otherwise.
int find_save_place(const std::filesystem::path& path, SavePlace& place);

}  // namespace lumeva
