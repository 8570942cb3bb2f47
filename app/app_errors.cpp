// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include <optional>

namespace lumeva {

namespace {

// Runs command; the message of its failure, or none.
std::optional<QString> _failure_of(const std::function<void()>& command)
{
    try {
        command();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return App::tr("Unbekannter Fehler");
    }
}

}  // namespace

void App::show_error(const QString& message)
{
    dialogs_->show_error(this, tr("Fehler"), message);
}

void App::run_guarded(const std::function<void()>& command)
{
    if (const auto failure = _failure_of(command)) show_error(*failure);
}

std::function<void()> App::guarded(std::function<void()> command)
{
    return [this, command = std::move(command)] { run_guarded(command); };
}

void App::_apply_entry(const std::string& key, const std::function<void()>& apply)
{
    const auto failure = _failure_of(apply);
    if (!failure) {
        if (failing_entry_ == key) failing_entry_.clear();
        return;
    }
    // Every key typed into a failing entry applies again; its box came already.
    if (failing_entry_ == key) return;
    failing_entry_ = key;
    show_error(*failure);
}

void App::_entry_left(const std::string& key)
{
    if (failing_entry_ == key) failing_entry_.clear();
    document().end_merge();  // the typing into the entry has ended
}

}  // namespace lumeva
