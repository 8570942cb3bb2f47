// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_switcher.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

namespace lumeva {

// Swaps the frames in the editor area as change reports arrive. A switch hides every frame and
// then shows those for the current selection, each placed below the last, so the order of the
// show_frame calls is the order on screen. Focus inside a frame goes to focus_owner_ before that
// frame is hidden.
PanelSwitcher::PanelSwitcher(PanelContext& context, Frames frames, QWidget* focus_owner, QObject* parent)
    : QObject(parent), context_(context), frames_(frames), focus_owner_(focus_owner)
{
    connect(&context_.changes(), &PanelChanges::changed, this, &PanelSwitcher::_on_changed);
}

QWidget* PanelSwitcher::frame_of(ObjectKind kind) const
{
    switch (kind) {
    case ObjectKind::text: return frames_.text;
    case ObjectKind::rect: return frames_.rect;
    case ObjectKind::image: return frames_.image;
    case ObjectKind::qr: return frames_.qr;
    case ObjectKind::barcode: return frames_.barcode;
    }
    return frames_.text;
}

void PanelSwitcher::_on_changed(const ChangeReport& report)
{
    const LayoutObject* obj = context_.selected();
    const bool group = context_.document().store().selection().size() > 1;
    // isHidden() asks whether the frame itself was hidden, not whether it can be seen, so a panel
    // in a minimised window counts as shown. With nothing selected this is false, and a layout
    // report then leads to a switch too.
    const bool panel_shown = obj && !(group ? frames_.group : frame_of(obj->type))->isHidden();
    if (report.selection || (report.layout && !panel_shown)) show_selected();
}

void PanelSwitcher::show_selected()
{
    PanelContext::Switching switching(context_);
    const LayoutObject* obj = context_.selected();
    if (!obj) {
        _hide_all();
        // The frames have given up their focus by now; this catches focus elsewhere in the area,
        // before hide() makes Qt choose the next widget.
        if (frames_.area->isAncestorOf(QApplication::focusWidget())) focus_owner_->setFocus(Qt::OtherFocusReason);
        frames_.area->hide();
        return;
    }
    if (frames_.area->isHidden()) frames_.area->show();
    _hide_all();
    if (context_.document().store().selection().size() > 1) {
        show_frame(frames_.group);
    } else if (obj->is(ObjectKind::text)) {
        show_frame(frames_.text_box);
        show_frame(frames_.text);
    } else {
        show_frame(frame_of(obj->type));
        show_frame(frames_.common);
    }
}

void PanelSwitcher::_hide_all()
{
    for (QWidget* frame : {frames_.text, frames_.text_box, frames_.common, frames_.rect, frames_.image, frames_.qr,
                           frames_.barcode, frames_.group})
        hide_frame(frame);
}

void PanelSwitcher::show_frame(QWidget* frame)
{
    // Stacked under the frames shown before it in the same switch.
    frames_.layout->removeWidget(frame);
    // Counted after the removal, so the layout's last item stays last: with five items left, the
    // frame goes in at index 4, before the fifth.
    frames_.layout->insertWidget(frames_.layout->count() - 1, frame);
    frame->show();
}

void PanelSwitcher::hide_frame(QWidget* frame)
{
    // A hidden entry keeps no focus: the window takes it, so that the
    // shortcuts work and no other entry receives it by chance.
    QWidget* focus = QApplication::focusWidget();
    if (focus && frame->isAncestorOf(focus)) focus_owner_->setFocus(Qt::OtherFocusReason);
    frame->hide();
}

}  // namespace lumeva
