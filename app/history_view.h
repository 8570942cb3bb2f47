// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QPushButton;
class QWidget;

namespace lumeva {

class DocumentEvents;

// The undo and redo buttons and the window's unsaved marker as a view of the
// document: enabled while there is a step, their tooltips naming it
// ("Rückgängig: Verschieben (Strg+Z)"), the marker set while the layout differs
// from the saved one. Updates itself after every change and every save.
class HistoryView : public QObject {
    Q_OBJECT
public:
    HistoryView(DocumentEvents& events, QPushButton* undo, QPushButton* redo, QWidget* window);

    void update();

private:
    DocumentEvents& events_;
    QPushButton* undo_;
    QPushButton* redo_;
    QWidget* window_;
};

}  // namespace lumeva
