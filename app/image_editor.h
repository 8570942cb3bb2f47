// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

namespace lumeva {

class ImagePanel;

// The picture panel's editor: inversion, background, the two flips, the shading
// and its threshold (one slider drag one undo step).
class ImageEditor : public PanelEditor {
    Q_OBJECT
public:
    ImageEditor(PanelContext& context, ImagePanel* panel, QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;

private:
    ImagePanel* panel_;
};

}  // namespace lumeva
