// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/colour.h"

#include <optional>

namespace lumeva {

// The colour steps of the panels' toggle buttons. Each takes the field's current
// value (absent gives the field's default) and returns the next one.

// Backgrounds of texts, pictures, QR codes and barcodes: transparent, white, black.
inline Colour next_background(std::optional<Colour> current)
{
    const Colour c = current.value_or(Colour::transparent);
    return c == Colour::transparent ? Colour::white : c == Colour::white ? Colour::black : Colour::transparent;
}

// A rectangle's fill: black, white, transparent.
inline Colour next_fill(std::optional<Colour> current)
{
    const Colour c = current.value_or(Colour::black);
    return c == Colour::black ? Colour::white : c == Colour::white ? Colour::transparent : Colour::black;
}

// A rectangle's outline: transparent, black, white.
inline Colour next_stroke(std::optional<Colour> current)
{
    const Colour c = current.value_or(Colour::transparent);
    return c == Colour::transparent ? Colour::black : c == Colour::black ? Colour::white : Colour::transparent;
}

}  // namespace lumeva
