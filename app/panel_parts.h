// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/button_look.h"

#include <QString>

class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace lumeva {

class ContentEntry;
class NumberEntry;

// The pieces the object panels are built from: 340-pixel rows of 44-pixel icon
// buttons and 56-pixel number entries at fixed places.
QWidget* panel_row(QWidget* box, int y, int height = 44);
QPushButton* panel_button(QWidget* row, int x, const IconSource& icons, const QString& fallback,
                          const QString& icon, const QString& tooltip);
NumberEntry* panel_entry(QWidget* row, int x, const QString& initial);
// The content entry of the QR and barcode panels: 292 pixels, the scan button beside it.
ContentEntry* panel_content_entry(QWidget* row);
// Shows a code's verdict line: a warning in red, a note (a code filled per row)
// in the grey of the hints. A line longer than the label's lines ends in "…";
// the tooltip (the line itself unless given) holds it whole.
// The combo box opens its list below itself, not shifted so that the current
// entry lies under the pointer (a click aimed at an entry picks that entry).
void open_as_plain_list(QComboBox* combo);

void show_verdict_line(QLabel* label, const QString& line, bool warning, const QString& tooltip);

}  // namespace lumeva
