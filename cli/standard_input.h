// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva::cli {

// The name that stands for standard input (as an input) or standard output (as -o).
inline constexpr const char* STANDARD_STREAM = "-";

// Reads all of standard input, binary as it is; more than max_bytes, a second
// read in the same run or a read error raise LumevaError.
std::string read_standard_input(std::uintmax_t max_bytes);

// Refuses (UsageError) a call that names standard input for more than one of
// its inputs: only one of them can have it.
void check_one_standard_input(const std::vector<std::string>& inputs);

}  // namespace lumeva::cli
