#include "app/app.h"

#include "app/colour_cycles.h"
#include "app/entries.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <algorithm>

// The rectangle panel: fill and outline colours and the outline width.
namespace lumeva {

namespace {

constexpr int DEFAULT_STROKE_WIDTH = 2;

int _stroke_width_of(const LayoutObject& obj)
{
    return obj.stroke_width ? trunc_whole(*obj.stroke_width).value_or(DEFAULT_STROKE_WIDTH) : DEFAULT_STROKE_WIDTH;
}

}  // namespace

void App::_build_rect_panel()
{
    QWidget* box = rect_only_frame->findChild<QWidget*>("rect_only_frame_box");
    btn_rect_fill = _row_button(box, 0, "F", "fill_black", [this] { rect_toggle_fill(); });
    btn_rect_stroke = _row_button(box, 48, "R", "rectangle", [this] { rect_toggle_stroke(); });
    btn_rect_stroke_thinner = _row_button(box, 188, "-", "minus", [this] { rect_stroke_change(-1); });
    rect_stroke_entry = _row_entry(box, 236, "2", [this] { apply_rect_stroke_entry(); });
    btn_rect_stroke_thicker = _row_button(box, 296, "+", "plus", [this] { rect_stroke_change(1); });
}

void App::sync_rect_editor_from_object()
{
    const LayoutObject* obj = _selected_of(ObjectType::RECT);
    if (!obj) return;
    ++panel_switching_;
    show_text(rect_stroke_entry, QString::number(_stroke_width_of(*obj)));
    _fill_rotation_row(*obj);
    --panel_switching_;
}

void App::rect_toggle_fill()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        obj->fill = next_fill(obj->fill);
    });
}

void App::rect_toggle_stroke()
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        obj->stroke = next_stroke(obj->stroke);
    });
}

void App::rect_stroke_change(int delta)
{
    _edit([&] {
        LayoutObject* obj = _selected_of(ObjectType::RECT);
        if (!obj) return;
        obj->stroke_width = std::clamp(_stroke_width_of(*obj) + delta, 0, NUMBER_LIMIT);
    });
}

void App::apply_rect_stroke_entry()
{
    // Text that changes nothing is shown again as the object has it.
    if (!_edit([&] {
            LayoutObject* obj = _selected_of(ObjectType::RECT);
            if (!obj) return;
            if (const auto n = parse_whole_number_text(rect_stroke_entry->text().toStdString()))
                obj->stroke_width = std::max(0, *n);
        }))
        _refill_selected_panel();
}

}  // namespace lumeva
