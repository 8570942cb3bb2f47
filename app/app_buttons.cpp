#include "app/app.h"

#include "app/icons.h"

#include <QPixmap>
#include <QPushButton>
#include <QVariant>

namespace lumeva {

namespace {

constexpr const char* RELIEF_PROPERTY = "relief";
constexpr const char* BACKGROUND_PROPERTY = "background";

// The common look: white background also under the pointer, "#00378A" text, no
// border, no focus ring, no inner margins. A sunken relief is drawn as an inset
// border.
QString _button_style(const QString& background, const QString& relief)
{
    const QString border = relief == "sunken" ? QStringLiteral("2px inset #9AA8B5") : QStringLiteral("none");
    return QStringLiteral(
               "QPushButton { background: %1; color: #00378A; border: %2; padding: 0px; margin: 0px;"
               " outline: none; }"
               "QPushButton:hover, QPushButton:pressed, QPushButton:disabled { background: %1; color: #00378A; }")
        .arg(background, border);
}

void _restyle(QPushButton* btn)
{
    const QString background = btn->property(BACKGROUND_PROPERTY).toString();
    btn->setStyleSheet(_button_style(background.isEmpty() ? QStringLiteral("white") : background,
                                     App::button_relief(btn)));
}

}  // namespace

QString App::button_relief(const QPushButton* btn)
{
    const QString r = btn->property(RELIEF_PROPERTY).toString();
    return r.isEmpty() ? QStringLiteral("flat") : r;
}

void App::set_button_relief(QPushButton* btn, const QString& relief)
{
    btn->setProperty(RELIEF_PROPERTY, relief);
    _restyle(btn);
}

QString App::button_background(const QPushButton* btn)
{
    const QString b = btn->property(BACKGROUND_PROPERTY).toString();
    return b.isEmpty() ? QStringLiteral("white") : b;
}

void App::set_button_background(QPushButton* btn, const QString& colour)
{
    btn->setProperty(BACKGROUND_PROPERTY, colour);
    _restyle(btn);
}

void App::style_button(QPushButton* btn, bool /*active*/)
{
    if (!btn) return;
    btn->setProperty(BACKGROUND_PROPERTY, QStringLiteral("white"));
    btn->setProperty(RELIEF_PROPERTY, QStringLiteral("flat"));
    btn->setFlat(true);
    _restyle(btn);
}

QPushButton* App::make_icon_button(QWidget* parent, const QString& text, std::function<void()> command,
                                   int width, int height)
{
    auto* btn = new QPushButton(text, parent);
    btn->setFont(QFont("Arial", 11, QFont::Bold));
    btn->setCursor(Qt::PointingHandCursor);
    // Buttons take no focus from a click, so an entry keeps it (and the
    // shortcut focus check sees the entry) while a button is pressed.
    btn->setFocusPolicy(Qt::TabFocus);
    btn->setFixedSize(width, height);
    btn->setAutoDefault(false);
    style_button(btn);
    if (command) connect(btn, &QPushButton::clicked, this, guarded(std::move(command)));
    return btn;
}

void App::apply_button_icon(QPushButton* button, const QString& icon_name,
                            const std::optional<QString>& fallback_text, QSize size)
{
    if (!button) return;
    const auto img = load_icon_image(icon_dir(), icon_name, size, facilities_.svg);
    if (img) {
        _button_icons[{button, icon_name}] = *img;
        button->setIcon(QIcon(QPixmap::fromImage(*img)));
        button->setIconSize(size);
        button->setText(QString());
        button->setFixedSize(size);
        button->setProperty(BACKGROUND_PROPERTY, QStringLiteral("white"));
        _restyle(button);
        return;
    }
    if (fallback_text) button->setText(*fallback_text);
}

}  // namespace lumeva
