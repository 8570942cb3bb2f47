// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace lumeva {

// The look of the main window's own controls in one style sheet, set on the
// window once before its controls are made. Each control that had a sheet of its
// own made the toolkit resolve the styles of it (and of everything below it)
// again; with one sheet each control is styled once, when it is first shown.
// The rules name the controls by object name, class or a style property, so
// that the toolkit's own dialogs over the window keep their look.
QString window_style_sheet();

// Sets a property the window's style sheet selects on ("relief", "background",
// "verdict", "plain_list"); a control already styled is styled again when the
// value changed.
void set_style_property(QWidget* widget, const char* name, const QString& value);

}  // namespace lumeva
