// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/panel_context.h"

namespace lumeva {

// Shows failures of commands as error dialogs: run_guarded() runs one at once, guarded() wraps one
// for later.
void App::show_error(const QString& message)
{
    dialogs_->show_error(this, tr("Fehler"), message);
}

void App::run_guarded(const std::function<void()>& command)
{
    if (const auto failure = failure_of(command)) show_error(*failure);
}

std::function<void()> App::guarded(std::function<void()> command)
{
    // The wrapper owns the command but holds only a plain pointer to the window, which must
    // outlive it.
    return [this, command = std::move(command)] { run_guarded(command); };
}

}  // namespace lumeva
