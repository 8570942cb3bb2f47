// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>

namespace lumeva {

// The application's square icon at every size compiled into the editor; empty
// when the build had no SVG rasterizer to draw it.
QIcon application_icon();

// Tells the toolkit the editor's icon and the name of its desktop entry, so a
// window manager or a Wayland compositor shows the icon and matches the
// windows to the menu entry.
void set_application_identity();

}  // namespace lumeva
