// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panel_editor.h"

namespace lumeva {

// Refills or clears the panel as change reports arrive. Both run under a Switching guard, so
// widget signals they cause are not applied by on_edit and on_entry.
PanelEditor::PanelEditor(PanelContext& context, std::optional<ObjectKind> kind, QObject* parent)
    : QObject(parent), context_(context), kind_(kind)
{
    connect(&context_.changes(), &PanelChanges::changed, this, &PanelEditor::_on_changed);
}

void PanelEditor::_on_changed(const ChangeReport& report)
{
    const LayoutObject* obj = context_.document().store().selected();
    if (!obj) {
        // With nothing selected, other reports leave the panel as it is.
        if (report.selection || report.layout) {
            PanelContext::Switching switching(context_);
            cleared();
        }
        return;
    }
    if (kind_ && !obj->is(*kind_)) return;
    // A change to some other object alone causes no refill.
    if (report.selection || report.layout || report.touches(obj->id)) refill_selected();
}

void PanelEditor::refill_selected()
{
    const LayoutObject* obj = selected();
    if (!obj) return;
    PanelContext::Switching switching(context_);
    refill(*obj);
}

}  // namespace lumeva
