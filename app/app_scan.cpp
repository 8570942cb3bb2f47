// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/entries.h"
#include "model/unicode_text.h"

// The scan buttons of the QR and barcode panels: a code read from the camera goes
// into the selected object.
namespace lumeva {

void App::scan_qr_with_camera()
{
    if (!_selected_of(ObjectType::QR)) return;
    const ScanOutcome outcome = camera_scanner_->scan_qr();
    if (outcome.failed()) {
        show_error(QString::fromStdString(outcome.message));
        return;
    }
    if (!outcome.read()) return;
    // Events ran during the scan: look the object up again.
    LayoutObject* obj = _selected_of(ObjectType::QR);
    if (!obj) return;
    _edit([&] { obj->content = outcome.text; });
}

void App::scan_barcode_with_camera()
{
    if (!_selected_of(ObjectType::BARCODE)) return;
    const ScanOutcome outcome = camera_scanner_->scan_barcode();
    if (outcome.failed()) {
        show_error(QString::fromStdString(outcome.message));
        return;
    }
    if (!outcome.read()) return;
    LayoutObject* obj = _selected_of(ObjectType::BARCODE);
    if (!obj) return;
    const BarcodeScanApplication a =
        barcode_scan_application(outcome.text, outcome.barcode_type, obj->barcode_type.value_or(BarcodeType::code128));
    // One step: the content and type as read, then filtered as if typed.
    _edit([&] {
        ++panel_switching_;
        barcode_panel_->content_entry()->setText(QString::fromStdString(a.content));
        --panel_switching_;
        obj->content = a.content;
        if (a.barcode_type) obj->barcode_type = *a.barcode_type;
        apply_barcode_content();
    });
}

}  // namespace lumeva
