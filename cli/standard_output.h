// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace lumeva::cli {

// Occupies descriptors 0, 1 and 2 with /dev/null when the tool was started with
// them closed, so that no file opened later takes their place (and a message or
// the output lands in it). A closed stdout gets a read-only placeholder: writing
// to it still fails.
void occupy_closed_standard_descriptors();

// Writes all bytes to stdout, unbuffered; a failure raises LumevaError.
void write_stdout(std::string_view bytes);

// Closes stdout at the end of a run and reports a late write failure (a file
// on a network folder reports some only on close).
void close_stdout();

}  // namespace lumeva::cli
