// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/button_look.h"

#include <QPushButton>

namespace lumeva {

IconSource App::icons() const
{
    return {icon_dir(), facilities_.svg};
}

QString App::button_relief(const QPushButton* btn)
{
    return lumeva::button_relief(btn);
}

void App::set_button_relief(QPushButton* btn, const QString& relief)
{
    lumeva::set_button_relief(btn, relief);
}

QString App::button_background(const QPushButton* btn)
{
    return lumeva::button_background(btn);
}

void App::set_button_background(QPushButton* btn, const QString& colour)
{
    lumeva::set_button_background(btn, colour);
}

void App::style_button(QPushButton* btn, bool /*active*/)
{
    lumeva::style_button(btn);
}

QPushButton* App::make_icon_button(QWidget* parent, const QString& text, std::function<void()> command,
                                   int width, int height)
{
    auto* btn = new_icon_button(parent, text, width, height);
    if (command) connect(btn, &QPushButton::clicked, this, guarded(std::move(command)));
    return btn;
}

void App::apply_button_icon(QPushButton* button, const QString& icon_name,
                            const std::optional<QString>& fallback_text, QSize size)
{
    set_button_icon(button, icons(), icon_name, fallback_text, size);
}

}  // namespace lumeva
