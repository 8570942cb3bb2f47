// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/colour.h"

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string>

namespace lumeva {

// The word of a colour value as the panels' tooltips show it; absent is fallback.
inline QString colour_word(std::optional<Colour> value, Colour fallback)
{
    switch (value.value_or(fallback)) {
    case Colour::black: return QCoreApplication::translate("lumeva::PanelWords", "schwarz");
    case Colour::white: return QCoreApplication::translate("lumeva::PanelWords", "weiß");
    case Colour::transparent: break;
    }
    return QCoreApplication::translate("lumeva::PanelWords", "durchsichtig");
}

inline QString colour_word(std::optional<TextColour> value)
{
    return colour_word(value.value_or(TextColour::black) == TextColour::white ? Colour::white : Colour::black,
                       Colour::black);
}

// "Hintergrund wechseln (jetzt: weiß)".
inline QString cycle_tooltip(const QString& action, const QString& now)
{
    return QCoreApplication::translate("lumeva::PanelWords", "%1 (jetzt: %2)").arg(action, now);
}

}  // namespace lumeva
