// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/install_paths.h"

#include <system_error>

namespace lumeva {

namespace {

// Chooses between a path beside the executable and its installed counterpart by probing the disk
// on each call.
bool _exists(const std::filesystem::path& path)
{
    // With the error code, a path that cannot be checked counts as missing instead of throwing.
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

std::filesystem::path beside_or_installed(const std::filesystem::path& exe_dir, const std::filesystem::path& name,
                                          const std::filesystem::path& installed_dir)
{
    const std::filesystem::path beside = exe_dir / name;
    if (_exists(beside)) return beside;
    // Folds ".." as text, without resolving symlinks: /usr/bin, ../share/lumeva and font give
    // /usr/share/lumeva/font.
    const std::filesystem::path installed = (exe_dir / installed_dir / name).lexically_normal();
    if (_exists(installed)) return installed;
    return beside;
}

std::filesystem::path asset_base_dir(const std::filesystem::path& exe_dir, const std::filesystem::path& folder)
{
    // Strips just the last component, so folder must be a single name without a trailing slash.
    return beside_or_installed(exe_dir, folder, INSTALLED_SHARE_DIR).parent_path();
}

}  // namespace lumeva
