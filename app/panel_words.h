#pragma once

#include <QString>

#include <optional>
#include <string>

namespace lumeva {

// The German word of a colour value as the panels' tooltips show it.
inline QString colour_word(const std::optional<std::string>& value, const char* fallback)
{
    const std::string v = value.value_or(fallback);
    if (v == "black") return QStringLiteral("schwarz");
    if (v == "white") return QStringLiteral("weiß");
    if (v == "transparent") return QStringLiteral("durchsichtig");
    return QString::fromStdString(v);
}

// "Hintergrund wechseln (jetzt: weiß)".
inline QString cycle_tooltip(const QString& action, const QString& now)
{
    return action + QStringLiteral(" (jetzt: ") + now + QStringLiteral(")");
}

}  // namespace lumeva
