// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/barcode_panel.h"
#include "app/image_panel.h"
#include "app/qr_panel.h"
#include "app/rect_panel.h"
#include "app/rotation_row.h"
#include "app/text_panel.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeva {

namespace {

// A panel frame: full width with its placement margins, the panel (of fixed
// size) centred in it.
QWidget* _panel_frame(QWidget* area, const char* name, int above, int below, QWidget* panel)
{
    auto* frame = new QWidget(area);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, above, 8, below);
    layout->setSpacing(0);
    panel->setParent(frame);
    layout->addWidget(panel, 0, Qt::AlignHCenter);
    frame->hide();
    return frame;
}

}  // namespace

void App::_build_editor_area(QVBoxLayout* column)
{
    editor_area = new QWidget(main_content);
    editor_area->setObjectName("editor_area");
    editor_area->setFixedHeight(430);
    editor_area->setMinimumWidth(400);
    editor_layout_ = new QVBoxLayout(editor_area);
    editor_layout_->setContentsMargins(0, 0, 0, 0);
    editor_layout_->setSpacing(0);

    rotation_row_ = new RotationRow(icons(), "common", editor_area);
    common_frame = _panel_frame(editor_area, "common_frame", 0, 4, rotation_row_);
    connect(rotation_row_, &RotationRow::turned, this,
            [this](int degrees) { run_guarded([&] { _turn_selected_by(degrees); }); });
    _on_entry(rotation_row_, &RotationRow::entered, "common_rotation", [this] { _apply_rotation_entry(*rotation_row_); });

    _build_rect_panel();
    rect_only_frame = _panel_frame(editor_area, "rect_only_frame", 4, 4, rect_panel_);
    _build_image_panel();
    image_only_frame = _panel_frame(editor_area, "image_only_frame", 4, 4, image_panel_);
    _build_qr_panel();
    qr_only_frame = _panel_frame(editor_area, "qr_only_frame", 4, 4, qr_panel_);
    _build_barcode_panel();
    barcode_only_frame = _panel_frame(editor_area, "barcode_only_frame", 4, 4, barcode_panel_);
    auto* text_box_holder = new QWidget;
    text_box_holder->setFixedSize(340, 84);
    text_box_frame = _panel_frame(editor_area, "text_box_frame", 4, 4, text_box_holder);
    text_box_frame->setFixedHeight(84 + 8);
    _build_text_panel(text_box_holder);
    text_only_frame = _panel_frame(editor_area, "text_only_frame", 2, 4, text_panel_);

    _build_object_problem_line();

    for (QWidget* frame : {common_frame, rect_only_frame, image_only_frame, qr_only_frame, barcode_only_frame,
                           text_box_frame, text_only_frame, object_problem_frame})
        editor_layout_->addWidget(frame);
    editor_layout_->addStretch(1);

    // 14 px left and right, 0 above, 6 below.
    auto* holder = new QWidget(main_content);
    holder->setObjectName("editor_area_pack");
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(14, 0, 14, 6);
    layout->addWidget(editor_area);
    column->addWidget(holder);
}

void App::_show_editor_area()
{
    if (editor_area->isHidden()) editor_area->show();
}

void App::_show_frame(QWidget* frame)
{
    // Stacked under the frames shown before it in the same switch.
    editor_layout_->removeWidget(frame);
    editor_layout_->insertWidget(editor_layout_->count() - 1, frame);
    frame->show();
}

void App::_hide_frame(QWidget* frame)
{
    // A hidden entry keeps no focus: the window takes it, so that the
    // shortcuts work and no other entry receives it by chance.
    QWidget* focus = QApplication::focusWidget();
    if (focus && frame->isAncestorOf(focus)) setFocus(Qt::OtherFocusReason);
    frame->hide();
}

void App::show_editor_for_selected()
{
    ++panel_switching_;
    try {
        const LayoutObject* obj = store.selected();
        if (!obj) {
            clear_editor();
        } else {
            switch (obj->type) {
            case ObjectKind::rect:
                hide_free_editor();
                show_rect_editor();
                sync_rect_editor_from_object();
                break;
            case ObjectKind::image:
                hide_free_editor();
                show_image_editor();
                sync_image_editor_from_object();
                break;
            case ObjectKind::qr:
                hide_free_editor();
                show_qr_editor();
                sync_qr_editor_from_object();
                break;
            case ObjectKind::barcode:
                hide_free_editor();
                show_barcode_editor();
                sync_barcode_editor_from_object();
                break;
            case ObjectKind::text:
                show_free_editor();
                sync_text_editor_from_object();
                break;
            }
        }
    } catch (...) {
        --panel_switching_;
        throw;
    }
    --panel_switching_;
}

void App::show_rect_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(rect_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) _fill_rotation_row(*obj);
}

void App::show_image_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(image_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) _fill_rotation_row(*obj);
}

void App::show_qr_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(qr_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) _fill_rotation_row(*obj);
}

void App::show_barcode_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(barcode_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) _fill_rotation_row(*obj);
}

void App::show_free_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(text_box_frame);
    _show_frame(text_only_frame);
}

void App::hide_free_editor()
{
    _hide_frame(text_only_frame);
    _hide_frame(text_box_frame);
    _hide_frame(common_frame);
}

void App::hide_image_editor()
{
    _hide_frame(rect_only_frame);
    _hide_frame(image_only_frame);
    _hide_frame(qr_only_frame);
    _hide_frame(barcode_only_frame);
}

void App::hide_all_object_editors()
{
    hide_free_editor();
    hide_image_editor();
}

void App::clear_editor()
{
    ++panel_switching_;
    hide_free_editor();
    hide_image_editor();
    rotation_row_->clear();
    text_panel_->clear();
    if (editor_area->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    editor_area->hide();
    --panel_switching_;
}

void App::_fill_rotation_row(const LayoutObject& obj)
{
    rotation_row_->refill(obj);
}

LayoutObject* App::_selected_of(ObjectKind type)
{
    LayoutObject* obj = store.selected();
    return obj && obj->is(type) ? obj : nullptr;
}

void App::_refill_selected_panel()
{
    const LayoutObject* obj = store.selected();
    if (!obj) return;
    switch (obj->type) {
    case ObjectKind::text: sync_text_editor_from_object(); break;
    case ObjectKind::rect: sync_rect_editor_from_object(); break;
    case ObjectKind::image: sync_image_editor_from_object(); break;
    case ObjectKind::qr: sync_qr_editor_from_object(); break;
    case ObjectKind::barcode: sync_barcode_editor_from_object(); break;
    }
}

}  // namespace lumeva
