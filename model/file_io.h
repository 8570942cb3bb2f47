#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// Reads a whole file; refuses files larger than max_bytes. Failures raise
// LumevaError with a German description.
std::string read_file_text(const std::filesystem::path& path, std::uintmax_t max_bytes);

// Writes the bytes to a temporary file in the target's folder and renames it over
// the target, so a failed write never destroys an earlier file at that path.
void write_file_atomic(const std::filesystem::path& path, std::string_view bytes);

// A German description of an errno value.
std::string describe_errno(int error);

}  // namespace lumeva
