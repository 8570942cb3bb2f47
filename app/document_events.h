// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toolkit's header first: its meta-object compiler cannot read the C++20
// library headers the model includes unless the toolkit's own came before.
#include <QObject>

#include "edit/change_report.h"
#include "edit/document.h"

namespace lumeva {

// The open layout with its change report as a signal: the window's views (the
// preview, each panel, the verdict line, the title and the history buttons)
// connect themselves to changed() and update what the report names. The
// document is read through document(); every change runs as one of the
// commands of edit/commands.h.
class DocumentEvents : public QObject {
    Q_OBJECT
public:
    explicit DocumentEvents(QObject* parent = nullptr);

    Document& document() { return document_; }
    const Document& document() const { return document_; }

    // The layout was just written to path (Document::mark_saved), told to the views.
    void mark_saved(std::filesystem::path path);

signals:
    // After each command, undo, redo, new or load, once, with what changed.
    void changed(const ChangeReport& report);
    // After mark_saved().
    void saved();

private:
    Document document_;
};

}  // namespace lumeva
