// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/window_style.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace lumeva {

QString window_style_sheet()
{
    return QStringLiteral(
        // The window and the scrolled column white.
        "QMainWindow, QWidget#main_content { background: white; }"
        "QScrollArea#main_canvas, QScrollArea#main_canvas QScrollArea { background: white; border: none; }"
        "QLabel#logo_label { background: white; }"
        // The reader list: the field white; the open list keeps the style's own highlight.
        "QComboBox#reader_combo { background: white; }"
        "QComboBox#reader_combo QAbstractItemView { background: white; color: black;"
        " selection-background-color: #00378A; selection-color: white; }"
        // Dark text on a light fill, readable on both parts of the bar.
        "QProgressBar#send_progress { border: 1px solid #00378A; border-radius: 3px; background: white;"
        " color: #00378A; }"
        "QProgressBar#send_progress::chunk { background: #A9C1E8; }"
        "QToolButton#btn_file_menu { color: #00378A; border: none; background: white; font-size: 14px; }"
        "QToolButton#btn_file_menu::menu-indicator { image: none; }"
        // No vertical padding: the list opens at the box's top edge, so with items
        // as tall as the box the current type lies exactly under the pointer.
        "QComboBox#barcode_type_menu { background: #ffffff; padding: 0px 8px 0px 8px; border: 1px solid #DEDCE0; }"
        "QComboBox#barcode_type_menu QAbstractItemView { background: #DEDCE0; selection-background-color: #DEDCE0;"
        " selection-color: black; font: 12pt \"Arial\"; }"
        "QComboBox#barcode_type_menu QAbstractItemView::item { min-height: 44px; padding: 0px 8px 0px 8px; }"
        // Lists that open as a plain list under the box, not as a menu over it.
        "QComboBox[plain_list=\"true\"] { combobox-popup: 0; }"
        // The buttons: white also under the pointer, blue text, no border, no focus
        // ring, no inner margins; a sunken one has an inset border. A button of
        // another background carries a sheet of its own.
        "QPushButton[background=\"white\"] { background: white; color: #00378A; border: none; padding: 0px;"
        " margin: 0px; outline: none; }"
        "QPushButton[background=\"white\"]:hover, QPushButton[background=\"white\"]:pressed,"
        " QPushButton[background=\"white\"]:disabled { background: white; color: #00378A; }"
        "QPushButton[background=\"white\"][relief=\"sunken\"] { border: 2px inset #9AA8B5; }"
        // The entries.
        "lumeva--NumberEntry, lumeva--FreeTextBox { background: #DEDCE0; border: none; }"
        // The lines under the panels.
        "QLabel[verdict=\"warning\"], QLabel#object_problem_label { color: #C62828; }"
        "QLabel[verdict=\"note\"] { color: #616161; }");
}

void set_style_property(QWidget* widget, const char* name, const QString& value)
{
    const QVariant old = widget->property(name);
    widget->setProperty(name, value);
    if (old.isValid() && old.toString() == value) return;
    if (!widget->testAttribute(Qt::WA_WState_Polished)) return;
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

}  // namespace lumeva
