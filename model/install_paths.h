// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

namespace lumeva {

// Where the programs find their files. In the build tree fonts, icons and the
// camera plugin lie beside the executable; an installed program (PREFIX/bin)
// finds them below PREFIX/share/lumeva and PREFIX/lib/lumeva.
inline constexpr const char* INSTALLED_SHARE_DIR = "../share/lumeva";
inline constexpr const char* INSTALLED_LIB_DIR = "../lib/lumeva";

// exe_dir/name when it exists, else exe_dir/installed_dir/name when that
// exists, else exe_dir/name (which then is missing, and its user falls back as
// it always did). Nothing else is searched.
std::filesystem::path beside_or_installed(const std::filesystem::path& exe_dir, const std::filesystem::path& name,
                                          const std::filesystem::path& installed_dir);

// The folder below which the named asset folder lies ("font", "Icons"):
// exe_dir in the build tree, exe_dir/../share/lumeva when installed.
std::filesystem::path asset_base_dir(const std::filesystem::path& exe_dir, const std::filesystem::path& folder);

}  // namespace lumeva
