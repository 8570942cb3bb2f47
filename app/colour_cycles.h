// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace lumeva {

// The colour steps of the panels' toggle buttons. Each takes the field's current
// value (absent gives the field's default) and returns the next one; a value
// outside the cycle starts it again.

// Backgrounds of texts, pictures, QR codes and barcodes: transparent, white, black.
inline std::string next_background(const std::optional<std::string>& current)
{
    const std::string c = current.value_or("transparent");
    return c == "transparent" ? "white" : c == "white" ? "black" : "transparent";
}

// A rectangle's fill: black, white, transparent.
inline std::string next_fill(const std::optional<std::string>& current)
{
    const std::string c = current.value_or("black");
    return c == "black" ? "white" : c == "white" ? "transparent" : "black";
}

// A rectangle's outline: transparent, black, white.
inline std::string next_stroke(const std::optional<std::string>& current)
{
    const std::string c = current.value_or("transparent");
    return c == "transparent" ? "black" : c == "black" ? "white" : "transparent";
}

}  // namespace lumeva
