// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/panel_context.h"
#include "edit/change_report.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace lumeva {

// The editor of one object panel: it observes the document and refills its panel
// when a change concerns the selected object of its kind (or another object is
// selected, or the layout was replaced), and turns the panel's signals into the
// document's commands, with the values taken from the panel's widgets first.
class PanelEditor : public QObject {
    Q_OBJECT
public:
    // kind: the objects the panel shows; none for every kind.
    PanelEditor(PanelContext& context, std::optional<ObjectKind> kind, QObject* parent);

protected:
    // Shows the selected object; the panel's signals are not applied meanwhile.
    virtual void refill(const LayoutObject& obj) = 0;
    // Nothing is selected any more.
    virtual void cleared() {}

    PanelContext& context() { return context_; }
    Document& document() { return context_.document(); }
    // The selected object when the panel shows its kind, else null.
    const LayoutObject* selected() const { return context_.selected(kind_); }
    // Refills the panel from the selected object (an entry whose text changed
    // nothing shows the object's value again).
    void refill_selected();

    // Runs command for the signal: not while the panels are switched, and a
    // failure is shown in the "Fehler" box. command receives the selected object
    // and the signal's arguments; nothing runs without a selected object of the kind.
    template <class Sender, class Signal, class Command>
    void on_edit(Sender* sender, Signal signal, Command command)
    {
        connect(sender, signal, this, [this, command = std::move(command)](auto&&... args) {
            if (context_.switching()) return;
            context_.run([&] {
                if (const LayoutObject* obj = selected()) command(*obj, args...);
            });
        });
    }
    // The same for an entry (named by key): its failure is shown once.
    template <class Sender, class Signal, class Command>
    void on_entry(Sender* sender, Signal signal, std::string key, Command command)
    {
        connect(sender, signal, this, [this, key = std::move(key), command = std::move(command)] {
            if (!context_.switching()) apply_entry(key, command);
        });
    }
    template <class Command>
    void apply_entry(const std::string& key, const Command& command)
    {
        context_.apply_entry(key, [&] {
            if (const LayoutObject* obj = selected()) command(*obj);
        });
    }

private:
    void _on_changed(const ChangeReport& report);

    PanelContext& context_;
    std::optional<ObjectKind> kind_;
};

}  // namespace lumeva
