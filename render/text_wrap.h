// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// The width a line takes when drawn.
using LineWidth = std::function<std::int64_t(std::string_view)>;

// One line broken into lines of at most limit pixels: at blanks (the blanks at
// a break are dropped), and, with break_words, a word wider than the limit
// between two characters where it must (never before a combining mark);
// without, such a word stands on a line of its own. Blanks at the start of the
// line stay; blanks at its end stay when they fit. An empty line stays one
// empty line. A single character wider than the limit gets a line of its own.
std::vector<std::string> wrap_line(std::string_view line, const LineWidth& width, std::int64_t limit,
                                   bool break_words = true);

}  // namespace lumeva
