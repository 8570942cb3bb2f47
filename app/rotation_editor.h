// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

#include <string>

namespace lumeva {

class RotationRow;

// A rotation row's editor: the degree buttons turn the selected object from the
// angle the row shows, the entry turns it to the angle typed.
class RotationEditor : public PanelEditor {
    Q_OBJECT
public:
    // entry_key names the row's entry for its failure message.
    RotationEditor(PanelContext& context, RotationRow* row, std::optional<ObjectKind> kind, std::string entry_key,
                   QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;
    void cleared() override;

private:
    RotationRow* row_;
};

}  // namespace lumeva
