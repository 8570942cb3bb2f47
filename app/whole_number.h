#pragma once

#include <QString>

#include <optional>

namespace lumeva {

// A number entry's text as a whole number: optional sign and decimal digits,
// white space around it allowed; clamped to ±NUMBER_LIMIT. None otherwise.
std::optional<long long> parse_whole_number(const QString& text);

}  // namespace lumeva
