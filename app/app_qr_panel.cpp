// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/qr_panel.h"

// The QR panel: the content entry with the scan button, background and inversion.
namespace lumeva {

// Links the QR panel to the selected QR object: typing, scanning and the two toggles become edits,
// and the sync fills the panel back from the object. The key "qr_content" is the same for the
// entry's edits, for leaving the entry and for the _edit call, so all three must change together.
void App::_build_qr_panel()
{
    qr_panel_ = new QrPanel(icons(), nullptr);
    _on_entry(qr_panel_, &QrPanel::content_edited, "qr_content", [this] { apply_qr_content(); });
    connect(qr_panel_, &QrPanel::content_left, this, [this] { _entry_left("qr_content"); });
    _on_edit(qr_panel_, &QrPanel::scan_requested, [this] { scan_qr_with_camera(); });
    _on_edit(qr_panel_, &QrPanel::background_toggled, [this] { qr_toggle_background(); });
    _on_edit(qr_panel_, &QrPanel::invert_toggled, [this] { qr_toggle_invert(); });
}

void App::sync_qr_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::QR);
    if (!obj) return;
    // Marks the filling as the program's own work, so that handlers which check the count do not
    // take it for user input.
    ++panel_switching_;
    qr_panel_->refill(*obj);
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::apply_qr_content()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::QR);
        if (!obj) return;
        // Exactly as typed: blanks at either end are part of the code.
        obj->content = qr_panel_->content_text().toStdString();
    }, "qr_content");
}

void App::qr_toggle_background()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::QR);
        if (!obj) return;
        obj->background = next_background(obj->background);
    });
}

void App::qr_toggle_invert()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::QR);
        if (!obj) return;
        // An object without the field counts as not inverted, so its first toggle stores true.
        obj->invert = !obj->invert.value_or(false);
    });
}

}  // namespace lumeva
