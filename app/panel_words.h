// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QString>

#include <optional>
#include <string>

namespace lumeva {

// The word of a colour value as the panels' tooltips show it.
inline QString colour_word(const std::optional<std::string>& value, const char* fallback)
{
    const std::string v = value.value_or(fallback);
    if (v == "black") return QCoreApplication::translate("lumeva::PanelWords", "schwarz");
    if (v == "white") return QCoreApplication::translate("lumeva::PanelWords", "weiß");
    if (v == "transparent") return QCoreApplication::translate("lumeva::PanelWords", "durchsichtig");
    return QString::fromStdString(v);
}

// "Hintergrund wechseln (jetzt: weiß)".
inline QString cycle_tooltip(const QString& action, const QString& now)
{
    return QCoreApplication::translate("lumeva::PanelWords", "%1 (jetzt: %2)").arg(action, now);
}

}  // namespace lumeva
