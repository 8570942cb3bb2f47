#include "app/app.h"

#include "app/entries.h"
#include "model/value_cleaning.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumeva {

namespace {

// A panel frame: full width with its placement margins, the fixed-size box
// centred in it.
QWidget* _panel_frame(QWidget* area, const char* name, int above, int below, QSize box_size,
                      QWidget** box_out = nullptr)
{
    auto* frame = new QWidget(area);
    frame->setObjectName(name);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(8, above, 8, below);
    layout->setSpacing(0);
    auto* box = new QWidget(frame);
    box->setObjectName(QString(name) + "_box");
    if (box_size.isValid()) box->setFixedSize(box_size);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    frame->hide();
    if (box_out) *box_out = box;
    return frame;
}

QString _rotation_text(const std::optional<double>& rotation)
{
    return QString::number(_round_rotation(rotation));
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

    QWidget* rotation_box = nullptr;
    common_frame = _panel_frame(editor_area, "common_frame", 0, 4, QSize(340, 44), &rotation_box);
    _build_rotation_row(rotation_box);
    rect_only_frame = _panel_frame(editor_area, "rect_only_frame", 4, 4, QSize(340, 44));
    _build_rect_panel();
    image_only_frame = _panel_frame(editor_area, "image_only_frame", 4, 4, QSize(340, 44));
    _build_image_panel();
    // Content row, 6 pixels, one row.
    qr_only_frame = _panel_frame(editor_area, "qr_only_frame", 4, 4, QSize(340, 44 + 6 + 44));
    _build_qr_panel();
    // Content row with the missing-digits label below it, 6 pixels, two rows 6 apart.
    barcode_only_frame = _panel_frame(editor_area, "barcode_only_frame", 4, 4,
                                      QSize(340, BARCODE_CONTENT_H + 6 + 44 + 6 + 44));
    _build_barcode_panel();
    QWidget* text_box_holder = nullptr;
    text_box_frame = _panel_frame(editor_area, "text_box_frame", 4, 4, QSize(340, 84), &text_box_holder);
    text_box_frame->setFixedHeight(84 + 8);
    text_box = new FreeTextBox(text_box_holder);
    text_box->setGeometry(0, 0, 340, 84);
    connect(text_box, &FreeTextBox::key_released, this, guarded([this] { sync_free_text(); }));
    connect(text_box, &FreeTextBox::focus_lost, this, [this] {
        if (!panel_switching_) run_guarded([this] { sync_free_text(); });
        document.end_merge();  // the typing into the box has ended
    });
    text_only_frame = _panel_frame(editor_area, "text_only_frame", 2, 4, QSize(340, 200));
    _build_text_panel();

    for (QWidget* frame : {common_frame, rect_only_frame, image_only_frame, qr_only_frame, barcode_only_frame,
                           text_box_frame, text_only_frame})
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

QPushButton* App::_row_button(QWidget* row, int x, const QString& fallback, const QString& icon,
                              std::function<void()> command)
{
    auto* btn = make_icon_button(row, fallback, std::move(command));
    apply_button_icon(btn, icon, fallback);
    btn->move(x, 0);
    return btn;
}

ContentEntry* App::_content_entry(QWidget* row, std::function<void()> apply)
{
    auto* entry = new ContentEntry(row);
    entry->setGeometry(0, 0, 292, 44);
    connect(entry, &ContentEntry::apply_requested, this, [this, apply = std::move(apply)] {
        if (!panel_switching_) run_guarded(apply);
    });
    connect(entry, &ContentEntry::focus_left, this, [this] { document.end_merge(); });
    return entry;
}

NumberEntry* App::_row_entry(QWidget* row, int x, const QString& initial, std::function<void()> apply)
{
    auto* entry = new NumberEntry(row);
    entry->setGeometry(x, 0, 56, 44);
    entry->setText(initial);
    connect(entry, &NumberEntry::apply_requested, this, [this, apply = std::move(apply)] {
        if (!panel_switching_) run_guarded(apply);
    });
    return entry;
}

QWidget* App::_build_rotation_row(QWidget* box)
{
    btn_common_rotate_left = _row_button(box, 0, "RL", "rotate_left", [this] { common_rotate_fine(-1); });
    common_rotation_entry = _row_entry(box, 48, "0", [this] { apply_common_rotation_entry(); });
    btn_common_rotate_right = _row_button(box, 108, "RR", "rotate_right", [this] { common_rotate_fine(1); });
    return box;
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
    if (const LayoutObject* obj = store.selected()) common_rotation_entry->setText(_rotation_text(obj->rotation));
}

void App::show_image_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(image_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) common_rotation_entry->setText(_rotation_text(obj->rotation));
}

void App::show_qr_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(qr_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) common_rotation_entry->setText(_rotation_text(obj->rotation));
}

void App::show_barcode_editor()
{
    _show_editor_area();
    hide_all_object_editors();
    _show_frame(barcode_only_frame);
    _show_frame(common_frame);
    if (const LayoutObject* obj = store.selected()) common_rotation_entry->setText(_rotation_text(obj->rotation));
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
    common_rotation_entry->clear();
    text_box->clear();
    if (editor_area->isAncestorOf(QApplication::focusWidget())) setFocus(Qt::OtherFocusReason);
    editor_area->hide();
    --panel_switching_;
}

void App::_fill_rotation_row(const LayoutObject& obj)
{
    show_text(common_rotation_entry, _rotation_text(obj.rotation));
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
