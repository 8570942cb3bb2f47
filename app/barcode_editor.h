// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/panel_editor.h"

#include <QString>

#include <string>

namespace lumeva {

class BarcodePanel;
class CameraScanner;

// What a barcode's content entry holds after filtering: the content the record
// takes, the text the entry shows (a field still being typed before the cursor
// stays in it, though the type cannot encode its braces) and the cursor there.
struct FilteredBarcodeEntry {
    std::string content;
    QString shown;
    int cursor = 0;
};
// Filters the entry's text for the barcode type (as barcode_type_of gives it);
// a rejected character vanishes and the cursor stays where the typing was, less
// what was removed before it.
FilteredBarcodeEntry filter_barcode_entry(const std::string& type, const QString& typed, int cursor);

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
    std::string _filter_entry(const std::string& type);
    void _scan();

    BarcodePanel* panel_;
    CameraScanner& scanner_;
};

}  // namespace lumeva
