// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/history_view.h"

#include "app/document_events.h"

#include <QPushButton>
#include <QWidget>

namespace lumeva {

// The window is the Qt parent and deletes this view. Nothing has been signalled yet at this point,
// so the closing update() sets the first state.
HistoryView::HistoryView(DocumentEvents& events, QPushButton* undo, QPushButton* redo, QWidget* window)
    : QObject(window), events_(events), undo_(undo), redo_(redo), window_(window)
{
    connect(&events_, &DocumentEvents::changed, this, [this] { update(); });
    // A save can change doc.modified() without any edit, so the unsaved marker needs this signal
    // too.
    connect(&events_, &DocumentEvents::saved, this, [this] { update(); });
    update();
}

void HistoryView::update()
{
    const Document& doc = events_.document();
    const QString undo_step = QString::fromStdString(doc.undo_name());
    const QString redo_step = QString::fromStdString(doc.redo_name());
    undo_->setEnabled(doc.can_undo());
    redo_->setEnabled(doc.can_redo());
    // An empty step name falls back to the plain tooltip, which avoids a colon with nothing after
    // it.
    undo_->setToolTip(undo_step.isEmpty() ? tr("Rückgängig (Strg+Z)") : tr("Rückgängig: %1 (Strg+Z)").arg(undo_step));
    redo_->setToolTip(redo_step.isEmpty() ? tr("Wiederholen (Strg+Umschalt+Z oder Strg+Y)")
                                          : tr("Wiederholen: %1 (Strg+Umschalt+Z oder Strg+Y)").arg(redo_step));
    window_->setWindowModified(doc.modified());
}

}  // namespace lumeva
