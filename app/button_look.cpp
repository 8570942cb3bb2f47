// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/button_look.h"

#include "app/icons.h"
#include "app/window_style.h"

#include <QCoreApplication>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace lumeva {

namespace {

// Keeps a button's look in two dynamic Qt properties, relief and background, and derives its style
// sheet from them. The setters write their property first and then call _restyle, which reads the
// stored values back; the other order would draw the previous look. Creating a button or giving it
// an icon goes through the same path.
constexpr const char* RELIEF_PROPERTY = "relief";
constexpr const char* BACKGROUND_PROPERTY = "background";

// The font of a button's text. A button that shows its icon keeps the
// window's font: its size is fixed, yet measuring it would load this font.
QFont _text_font()
{
    return QFont("Arial", 11, QFont::Bold);
}

// Any relief but "sunken" gives no border. The second rule repeats the colours for hover, pressed
// and disabled, so the button looks alike in those states.
QString _button_style(const QString& background, const QString& relief)
{
    const QString border = relief == "sunken" ? QStringLiteral("2px inset #9AA8B5") : QStringLiteral("none");
    return QStringLiteral(
               "QPushButton { background: %1; color: #00378A; border: %2; padding: 0px; margin: 0px;"
               " outline: none; }"
               "QPushButton:hover, QPushButton:pressed, QPushButton:disabled { background: %1; color: #00378A; }")
        .arg(background, border);
}

// A white button takes its look from the window's style sheet; one of another
// background (the send button while it writes) carries a sheet of its own.
void _restyle(QPushButton* btn)
{
    const QString background = button_background(btn);
    if (background == QLatin1String("white")) {
        // Dropping the button's own sheet lets the window's rules apply again, for example after a
        // coloured background goes back to white. The test avoids a needless restyling when there
        // is no own sheet.
        if (!btn->styleSheet().isEmpty()) btn->setStyleSheet(QString());
        return;
    }
    btn->setStyleSheet(_button_style(background, button_relief(btn)));
}

}  // namespace

QString button_relief(const QPushButton* btn)
{
    // A property that was never set reads as an empty string, so a button that never went through
    // style_button counts as flat, and below as white.
    const QString r = btn->property(RELIEF_PROPERTY).toString();
    return r.isEmpty() ? QStringLiteral("flat") : r;
}

void set_button_relief(QPushButton* btn, const QString& relief)
{
    set_style_property(btn, RELIEF_PROPERTY, relief);
    _restyle(btn);
}

QString button_background(const QPushButton* btn)
{
    const QString b = btn->property(BACKGROUND_PROPERTY).toString();
    return b.isEmpty() ? QStringLiteral("white") : b;
}

void set_button_background(QPushButton* btn, const QString& colour)
{
    set_style_property(btn, BACKGROUND_PROPERTY, colour);
    _restyle(btn);
}

void style_button(QPushButton* btn)
{
    if (!btn) return;
    // The properties are written directly rather than through the setters, so that _restyle runs
    // once, after both are in place.
    set_style_property(btn, BACKGROUND_PROPERTY, QStringLiteral("white"));
    set_style_property(btn, RELIEF_PROPERTY, QStringLiteral("flat"));
    btn->setFlat(true);
    _restyle(btn);
}

QPushButton* new_icon_button(QWidget* parent, const QString& text, int width, int height)
{
    auto* btn = new QPushButton(text, parent);
    btn->setFont(_text_font());
    btn->setCursor(Qt::PointingHandCursor);
    btn->setFocusPolicy(Qt::TabFocus);
    btn->setFixedSize(width, height);
    // In a dialog, an auto-default button could be pressed by the Enter key while an entry has the
    // focus.
    btn->setAutoDefault(false);
    style_button(btn);
    return btn;
}

void set_button_icon(QPushButton* button, const IconSource& icons, const QString& icon_name,
                     const std::optional<QString>& fallback_text, QSize size)
{
    if (!button) return;
    // The name is stored before loading, so it is there even when no image is found.
    button->setProperty("icon_name", icon_name);
    const auto img = load_icon_image(icons.dir, icon_name, size, icons.svg);
    if (img) {
        button->setIcon(QIcon(QPixmap::fromImage(*img)));
        button->setIconSize(size);
        // The text goes, or it would be drawn beside the icon. The fixed size becomes the icon's:
        // a 44 by 44 button shrinks to 40 by 40 with the default size.
        button->setText(QString());
        button->setFont(QFont());
        button->setFixedSize(size);
        // An icon resets the background to white but keeps the relief.
        set_style_property(button, BACKGROUND_PROPERTY, QStringLiteral("white"));
        _restyle(button);
        return;
    }
    // The button keeps its size and background here; without a fallback its text stays as it was.
    if (fallback_text) {
        button->setFont(_text_font());
        button->setText(*fallback_text);
    }
}

QString toggle_tooltip(const QString& action, bool on)
{
    // The whole pattern is translated, not just the state word, so a language can place the action
    // where it needs it.
    return (on ? QCoreApplication::translate("lumeva::ButtonLook", "%1 (an)")
               : QCoreApplication::translate("lumeva::ButtonLook", "%1 (aus)"))
        .arg(action);
}

}  // namespace lumeva
