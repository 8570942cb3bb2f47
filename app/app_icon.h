// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace lumeva {

// The application's square icon at every size compiled into the editor; empty
// when the build had no SVG rasterizer to draw it.
QIcon application_icon();

// Tells the toolkit the name of the editor's desktop entry, so a window manager
// or a Wayland compositor matches the windows to the menu entry. Before the
// first window is made.
void set_desktop_entry_name();

// Gives the editor's windows its icon. Reading the icon's pictures starts the
// toolkit's picture readers, so the editor does it once its window shows.
void set_application_icon();

}  // namespace lumeva
