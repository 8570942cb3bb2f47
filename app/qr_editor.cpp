// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/qr_editor.h"

#include "app/colour_cycles.h"
#include "app/qr_panel.h"
#include "camera/camera_scanner.h"
#include "edit/commands.h"

namespace lumeva {

// Turns the panel's signals into document commands. The background, invert and content handlers
// are handed the object to change, so a toggle starts from the value that object holds then.
QrEditor::QrEditor(PanelContext& context, QrPanel* panel, CameraScanner& scanner, QObject* parent)
    : PanelEditor(context, ObjectKind::qr, parent), panel_(panel), scanner_(scanner)
{
    // The lambdas capture the document itself through this reference, not the local name, so they
    // stay valid after the constructor returns.
    Document& doc = document();
    // Exactly as typed: blanks at either end are part of the code.
    on_entry(panel_, &QrPanel::content_edited, "qr_content", [this, &doc](const LayoutObject& obj) {
        set_content(doc, obj.id, panel_->content_text().toStdString(), Gesture::drag);
    });
    connect(panel_, &QrPanel::content_left, this, [this] { this->context().entry_left("qr_content"); });
    on_edit(panel_, &QrPanel::scan_requested, [this](const LayoutObject&) { _scan(); });
    on_edit(panel_, &QrPanel::background_toggled,
            [&doc](const LayoutObject& obj) { set_background(doc, obj.id, next_background(obj.background)); });
    // An object without an invert value counts as not inverted, so its first click stores true.
    on_edit(panel_, &QrPanel::invert_toggled,
            [&doc](const LayoutObject& obj) { set_invert(doc, obj.id, !obj.invert.value_or(false)); });
}

void QrEditor::_scan()
{
    const ScanOutcome outcome = scanner_.scan_qr();
    if (outcome.failed()) {
        context().show_error(QString::fromStdString(outcome.message));
        return;
    }
    // A scan can end with neither a failure nor a code; the content then stays as it is and no
    // message appears.
    if (!outcome.read()) return;
    // Events ran during the scan: look the object up again.
    if (const LayoutObject* obj = selected()) set_scanned_code(document(), obj->id, outcome.text);
}

void QrEditor::refill(const LayoutObject& obj)
{
    panel_->refill(obj);
}

}  // namespace lumeva
