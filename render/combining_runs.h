// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// The shaper places each combining mark by searching back over the marks before
// it to the character it sits on, so a run of marks costs the square of its
// length: 40,000 accents on one letter take seconds. Unicode's stream-safe text
// format holds at most 30 combining marks in a row, and no script needs more;
// longer runs are drawn with their first MAX_COMBINING_RUN code points only.
inline constexpr std::size_t MAX_COMBINING_RUN = 32;

// Whether the shaper passes over the code point when it looks for the character
// a mark attaches to: combining marks (Mn, Mc, Me), format characters (Cf) and
// the other default-ignorable code points.
bool extends_combining_run(char32_t c);

// The UTF-8 text with each run of more than MAX_COMBINING_RUN code points that
// extend a combining run cut to its first MAX_COMBINING_RUN; nothing when no run
// is that long, so every ordinary text is shaped exactly as it is. Bytes that are
// not well-formed UTF-8 are kept and end a run, as the shaper reads them as
// U+FFFD.
std::optional<std::string> cut_combining_runs(std::string_view utf8);

}  // namespace lumeva
