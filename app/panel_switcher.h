// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/panel_context.h"
#include "edit/change_report.h"

class QVBoxLayout;
class QWidget;

namespace lumeva {

// Shows the panel frames of the selected object's kind in the editor area (the
// area itself hidden while nothing is selected), or the group panel's frame
// while several are selected, when the selection changes or the layout was
// replaced under a panel that does not show it.
class PanelSwitcher : public QObject {
    Q_OBJECT
public:
    // The editor area, its layout, and the frames it holds.
    struct Frames {
        QWidget* area = nullptr;
        QVBoxLayout* layout = nullptr;
        QWidget* common = nullptr;    // the shape panels' rotation row
        QWidget* text_box = nullptr;  // above the text panel
        QWidget* text = nullptr;
        QWidget* rect = nullptr;
        QWidget* image = nullptr;
        QWidget* qr = nullptr;
        QWidget* barcode = nullptr;
        QWidget* group = nullptr;     // several selected
    };
    // focus_owner takes the focus from an entry that is hidden.
    PanelSwitcher(PanelContext& context, Frames frames, QWidget* focus_owner, QObject* parent);

    // Shows the frames of the selected object's kind (the group's with several), or hides the area.
    void show_selected();
    // The frame of the panel that shows objects of the kind.
    QWidget* frame_of(ObjectKind kind) const;
    // Shows a frame under those shown before it in the same switch.
    void show_frame(QWidget* frame);
    // Hides a frame; a hidden entry keeps no focus.
    void hide_frame(QWidget* frame);

private:
    void _on_changed(const ChangeReport& report);
    void _hide_all();

    PanelContext& context_;
    Frames frames_;
    QWidget* focus_owner_;
};

}  // namespace lumeva
