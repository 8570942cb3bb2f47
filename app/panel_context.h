// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/document_events.h"
#include "model/layout_object.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace lumeva {

// The document's change reports as the panels receive them. The window passes
// each one on at the place among its views where the panels update, also once
// the panels are made later than the views.
class PanelChanges : public QObject {
    Q_OBJECT
public:
    void pass_on(const ChangeReport& report) { emit changed(report); }

signals:
    void changed(const ChangeReport& report);
};

// What the object panels' editors share with the window: the document with its
// change signal, the "Fehler" box, whether the panels are being switched (their
// widgets then report nothing that is applied), and the entry whose failure was
// shown last, so that a failing entry shows its message once.
class PanelContext {
public:
    using ErrorBox = std::function<void(const QString& message)>;

    PanelContext(DocumentEvents& events, ErrorBox show_error);

    DocumentEvents& events() { return events_; }
    // The change reports, for the panels' switcher and editors.
    PanelChanges& changes() { return changes_; }
    Document& document() { return events_.document(); }
    // The selected object when it has the kind (any kind when none is given), else null.
    const LayoutObject* selected(std::optional<ObjectKind> kind = std::nullopt) const;

    // While one lives, the panels are being switched or refilled.
    class Switching {
    public:
        explicit Switching(PanelContext& context) : depth_(context.switching_) { ++depth_; }
        ~Switching() { --depth_; }
        Switching(const Switching&) = delete;
        Switching& operator=(const Switching&) = delete;

    private:
        int& depth_;
    };
    bool switching() const { return switching_ > 0; }

    void show_error(const QString& message) const { show_error_(message); }
    // Runs command; a failure is shown in the "Fehler" box.
    void run(const std::function<void()>& command) const;
    // Runs an entry's apply: its failure is shown once, not again while the entry
    // (named by key) keeps failing, until it applies or its typing ends.
    void apply_entry(const std::string& key, const std::function<void()>& apply);
    // The typing into the entry ended: its next failure is shown again, and the
    // next edit starts a new undo step.
    void entry_left(const std::string& key);

private:
    DocumentEvents& events_;
    PanelChanges changes_;
    ErrorBox show_error_;
    int switching_ = 0;
    std::string failing_entry_;
};

// Runs command; the message of its failure, or none.
std::optional<QString> failure_of(const std::function<void()>& command);

}  // namespace lumeva
