#include "app/panel_parts.h"

#include "app/entries.h"

#include <QPushButton>

namespace lumeva {

QWidget* panel_row(QWidget* box, int y, int height)
{
    auto* row = new QWidget(box);
    row->setGeometry(0, y, 340, height);
    return row;
}

QPushButton* panel_button(QWidget* row, int x, const IconSource& icons, const QString& fallback,
                          const QString& icon, const QString& tooltip)
{
    auto* btn = new_icon_button(row, fallback);
    set_button_icon(btn, icons, icon, fallback);
    btn->setToolTip(tooltip);
    btn->move(x, 0);
    return btn;
}

NumberEntry* panel_entry(QWidget* row, int x, const QString& initial)
{
    auto* entry = new NumberEntry(row);
    entry->setGeometry(x, 0, 56, 44);
    entry->setText(initial);
    return entry;
}

ContentEntry* panel_content_entry(QWidget* row)
{
    auto* entry = new ContentEntry(row);
    entry->setGeometry(0, 0, 292, 44);
    return entry;
}

}  // namespace lumeva
