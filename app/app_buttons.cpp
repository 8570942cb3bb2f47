// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/button_look.h"

#include <QPushButton>

namespace lumeva {

// Builds the window's icon buttons and sets their pictures; a click runs its command through
// guarded(), so a failure it reports ends as an error message.
IconSource App::icons() const
{
    return {icon_dir(), facilities_.svg};
}

QPushButton* App::make_icon_button(QWidget* parent, const QString& text, std::function<void()> command,
                                   int width, int height)
{
    auto* btn = new_icon_button(parent, text, width, height);
    // An empty command leaves the button without a click handler.
    if (command) connect(btn, &QPushButton::clicked, this, guarded(std::move(command)));
    return btn;
}

void App::apply_button_icon(QPushButton* button, const QString& icon_name,
                            const std::optional<QString>& fallback_text, QSize size)
{
    set_button_icon(button, icons(), icon_name, fallback_text, size);
}

}  // namespace lumeva
