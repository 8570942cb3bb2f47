// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

#include <string>

namespace lumeva {

class BarcodePanel;
class CameraScanner;

// The barcode panel's editor: the content as the type allows it (its typing one
// undo step) with the missing-digits label, a code read from the camera, the
// type, the human-readable line and its size, background and inversion.
class BarcodeEditor : public PanelEditor {
    Q_OBJECT
public:
    BarcodeEditor(PanelContext& context, BarcodePanel* panel, CameraScanner& scanner, QObject* parent);

protected:
    void refill(const LayoutObject& obj) override;

private:
    // The entry's text filtered for type; the entry shows it.
    std::string _filter_entry(BarcodeType type);
    void _scan();

    BarcodePanel* panel_;
    CameraScanner& scanner_;
};

}  // namespace lumeva
