// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

namespace lumeva {

class TextPanel;

// The text panel's editor: the text box (its typing one undo step), font,
// styles, size, line spacing, colours and alignment of the selected text.
class TextEditor : public PanelEditor {
    Q_OBJECT
public:
    TextEditor(PanelContext& context, TextPanel* panel, QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;
    void cleared() override;

private:
    void _take_text();

    TextPanel* panel_;
};

}  // namespace lumeva
