// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

namespace lumeva {

class RectPanel;

// The rectangle panel's editor: fill and outline colours and the outline width.
class RectEditor : public PanelEditor {
    Q_OBJECT
public:
    RectEditor(PanelContext& context, RectPanel* panel, QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;

private:
    RectPanel* panel_;
};

}  // namespace lumeva
