// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>

class QPushButton;
class QWidget;

namespace lumeva {

// Where the window's icons come from.
struct IconSource {
    std::filesystem::path dir;  // Icons/
    bool svg = false;           // whether SVG files can be drawn
};

// The common look of every button: white background also under the pointer,
// "#00378A" text, no border, no focus ring, no inner margins; a sunken relief is
// drawn as an inset border.
void style_button(QPushButton* btn);
// A styled button of the given size that takes no focus from a click, so an
// entry keeps it while a button is pressed.
QPushButton* new_icon_button(QWidget* parent, const QString& text, int width = 44, int height = 44);
// Shows the named icon at size on the button (and sizes the button to it); the
// fallback text when no icon file loads.
void set_button_icon(QPushButton* button, const IconSource& icons, const QString& icon_name,
                     const std::optional<QString>& fallback_text, QSize size = QSize(40, 40));

// The button's relief as last set: "flat" or "sunken".
QString button_relief(const QPushButton* btn);
void set_button_relief(QPushButton* btn, const QString& relief);
// The button's background (also under the pointer), as last set.
QString button_background(const QPushButton* btn);
void set_button_background(QPushButton* btn, const QString& colour);

// The tooltip of an on/off button: its action and its state, "Fett (an)".
QString toggle_tooltip(const QString& action, bool on);

}  // namespace lumeva
