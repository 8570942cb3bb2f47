// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_context.h"

#include <QCoreApplication>

#include <exception>

namespace lumeva {

// Runs the panels' commands and turns their exceptions into messages for the error box. failure_of
// catches whatever a command throws; run shows each failure, while apply_entry remembers the
// failing entry's key and stays quiet until that entry applies, is left, or another entry fails.
std::optional<QString> failure_of(const std::function<void()>& command)
{
    try {
        command();
        return std::nullopt;
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QCoreApplication::translate("lumeva::App", "Unbekannter Fehler");
    }
}

PanelContext::PanelContext(DocumentEvents& events, ErrorBox show_error)
    : events_(events), show_error_(std::move(show_error))
{
}

const LayoutObject* PanelContext::selected(std::optional<ObjectKind> kind) const
{
    const LayoutObject* obj = events_.document().store().selected();
    return obj && (!kind || obj->is(*kind)) ? obj : nullptr;
}

void PanelContext::run(const std::function<void()>& command) const
{
    if (const auto failure = failure_of(command)) show_error(*failure);
}

void PanelContext::apply_entry(const std::string& key, const std::function<void()>& apply)
{
    const auto failure = failure_of(apply);
    if (!failure) {
        if (failing_entry_ == key) failing_entry_.clear();
        return;
    }
    // Every key typed into a failing entry applies again; its box came already.
    if (failing_entry_ == key) return;
    // Set before the box is shown, so a further failure of this entry while it is open stays
    // quiet.
    failing_entry_ = key;
    show_error(*failure);
}

void PanelContext::entry_left(const std::string& key)
{
    // Leaving one entry doesn't forget another's failure; the merge ends in either case.
    if (failing_entry_ == key) failing_entry_.clear();
    document().end_merge();  // the typing into the entry has ended
}

}  // namespace lumeva
