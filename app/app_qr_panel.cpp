#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/entries.h"

#include <QPushButton>

// The QR panel: the content entry with the scan button, background and inversion.
namespace lumeva {

void App::_build_qr_panel()
{
    QWidget* box = qr_only_frame->findChild<QWidget*>("qr_only_frame_box");
    auto* content_row = new QWidget(box);
    content_row->setObjectName("qr_content_row");
    content_row->setGeometry(0, 0, 340, 44);
    qr_content_entry = _content_entry(content_row, [this] { apply_qr_content(); });
    btn_qr_scan = _row_button(content_row, 296, "SCAN", "scan_qr", [this] { scan_qr_with_camera(); });

    auto* row = new QWidget(box);
    row->setGeometry(0, 44 + 6, 340, 44);
    btn_qr_background = _row_button(row, 0, "BG", "fill_black", [this] { qr_toggle_background(); });
    btn_qr_invert = _row_button(row, 48, "INV", "image", [this] { qr_toggle_invert(); });
}

void App::sync_qr_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::QR);
    if (!obj) return;
    ++panel_switching_;
    show_text(qr_content_entry, QString::fromStdString(obj->content.value_or("")));
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::apply_qr_content()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::QR);
        if (!obj) return;
        // Exactly as typed: blanks at either end are part of the code.
        obj->content = qr_content_entry->text().toStdString();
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
        obj->invert = !obj->invert.value_or(false);
    });
}

}  // namespace lumeva
