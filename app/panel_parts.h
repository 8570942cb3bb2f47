#pragma once

#include "app/button_look.h"

#include <QString>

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

}  // namespace lumeva
