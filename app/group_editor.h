// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include "app/panel_context.h"
#include "edit/change_report.h"

#include <string>
#include <vector>

namespace lumeva {

class GroupPanel;
class Preview;

// The editor of the group panel: while several objects are selected it shows
// their number, the group's place as the preview drew it and what their kinds
// share, and turns the panel's edits into commands over all of them, each one
// undo step.
class GroupEditor : public QObject {
    Q_OBJECT
public:
    GroupEditor(PanelContext& context, GroupPanel* panel, const Preview& preview, QObject* parent);

private:
    void _on_changed(const ChangeReport& report);
    void _refill();
    void _apply_position();
    const std::vector<std::string>& _ids() const { return context_.document().store().selection(); }

    PanelContext& context_;
    GroupPanel* panel_;
    const Preview& preview_;
};

}  // namespace lumeva
