// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_parts.h"

#include "app/entries.h"
#include "app/window_style.h"

#include <QFontMetrics>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <climits>

namespace lumeva {

// Builds the rows, buttons and entries of the object panels at fixed pixel sizes and styles their
// labels and lists. A row comes first, since buttons and entries are placed inside it by x alone.
// show_verdict_line passes its text through _fitted, which shortens it to what the label can hold.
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

namespace {

// The longest start of text, ended by "…", whose wrapped lines fit the label.
QString _fitted(const QLabel* label, const QString& text)
{
    const QFontMetrics metrics(label->font());
    const QRect box = label->contentsRect();
    // The height is left open at INT_MAX so that wrapped text can grow and then be compared with
    // the box.
    const auto fits = [&](const QString& t) {
        return metrics.boundingRect(QRect(0, 0, box.width(), INT_MAX), Qt::TextWordWrap, t).height() <= box.height();
    };
    if (fits(text)) return text;
    const QChar ellipsis(0x2026);
    qsizetype low = 0, high = text.size();
    while (low < high) {
        // Rounded up so that the search ends: with low 6 and high 7, mid is 7 and either branch
        // closes the range, while a mid of 6 that fits would leave low where it was.
        const qsizetype mid = (low + high + 1) / 2;
        if (fits(text.left(mid).trimmed() + ellipsis))
            low = mid;
        else
            high = mid - 1;
    }
    // When no start of the text fits, low is 0 and the ellipsis stands alone.
    return text.left(low).trimmed() + ellipsis;
}

}  // namespace

void show_verdict_line(QLabel* label, const QString& line, bool warning, const QString& tooltip)
{
    set_style_property(label, "verdict", warning ? QStringLiteral("warning") : QStringLiteral("note"));
    // Measured with the label's present size and font; a later resize doesn't fit the text anew.
    label->setText(_fitted(label, line));
    // The full line serves as the default tooltip, so a shortened text can still be read.
    label->setToolTip(tooltip.isEmpty() ? line : tooltip);
}

void open_as_plain_list(QComboBox* combo)
{
    set_style_property(combo, "plain_list", QStringLiteral("true"));
}

}  // namespace lumeva
