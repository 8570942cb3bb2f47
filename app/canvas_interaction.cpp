// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas_interaction.h"

#include "app/preview.h"
#include "app/preview_canvas.h"
#include "edit/commands.h"
#include "edit/document.h"
#include "edit/object_editing.h"

namespace lumeva {

namespace {

bool _inside(const DrawnBox& box, int x, int y)
{
    return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

}  // namespace

CanvasInteraction::CanvasInteraction(Document& document, const Preview& preview, PreviewCanvas* canvas, Guard guard,
                                     std::function<void()> selected, QObject* parent)
    : QObject(parent), document_(document), preview_(preview), guard_(std::move(guard)), selected_(std::move(selected))
{
    setObjectName("canvas_interaction");
    // A double click starts a drag as a press does.
    for (auto signal : {&PreviewCanvas::pressed, &PreviewCanvas::double_pressed})
        connect(canvas, signal, this, [this](QPointF p) { guard_([&] { press(p); }); });
    connect(canvas, &PreviewCanvas::dragged, this, [this](QPointF p) { guard_([&] { move(p); }); });
    connect(canvas, &PreviewCanvas::released, this, [this](QPointF p) { guard_([&] { release(p); }); });
}

void CanvasInteraction::press(QPointF canvas_pos)
{
    const PreviewZoom zoom = preview_.zoom();
    const int dx = zoom.to_display_x(canvas_pos.x());
    const int dy = zoom.to_display_y(canvas_pos.y());
    // A press starts a drag of its own: one undo step until the release.
    document_.end_merge();
    drag_ = {};
    const ObjectStore& store = document_.store();
    const DrawnBoxMap& boxes = preview_.boxes();

    // The selected object's handles come first, even over objects in front of it.
    if (const auto& selected_id = store.selected_object_id()) {
        const DrawnBox* box = boxes.find(*selected_id);
        const LayoutObject* selected = store.selected();
        if (box && selected) {
            if (const auto handle = preview_.handle_at(canvas_pos)) {
                drag_.mode = *handle == Handle::rotate ? DragMode::rotate : DragMode::resize;
                drag_.handle = handle;
                drag_.start_box = *box;
                drag_.start = *selected;
                return;
            }
        }
    }

    for (const std::string& id : store.object_order()) {
        const DrawnBox* found = boxes.find(id);
        if (!found || !_inside(*found, dx, dy)) continue;
        const DrawnBox box = *found;
        select_object(document_, id);
        if (selected_) selected_();
        drag_.mode = DragMode::move;
        drag_.object = id;
        drag_.grab_dx = dx - box.x1;
        drag_.grab_dy = dy - box.y1;
        return;
    }
}

void CanvasInteraction::move(QPointF canvas_pos)
{
    const PreviewZoom zoom = preview_.zoom();
    const int dx = zoom.to_display_x(canvas_pos.x());
    const int dy = zoom.to_display_y(canvas_pos.y());

    // Every motion of one drag joins the same undo step.
    if (drag_.mode == DragMode::move && drag_.object) {
        move_object_box(document_, *drag_.object, dx - drag_.grab_dx, dy - drag_.grab_dy, Gesture::drag);
        return;
    }
    const LayoutObject* obj = document_.store().selected();
    if (!obj || !drag_.start_box || !drag_.start) return;
    if (drag_.mode == DragMode::rotate) {
        const double cx = (drag_.start_box->x1 + drag_.start_box->x2) / 2.0;
        const double cy = (drag_.start_box->y1 + drag_.start_box->y2) / 2.0;
        // The handle's side as it was drawn at the press.
        const auto start = get_selection_geometry_for(&*drag_.start, &*drag_.start_box);
        const bool below = start && start->rotate_below;
        turn_object_about(document_, obj->id, rotate_drag_angle(cx, cy, dx, dy, below), cx, cy);
    } else if (drag_.mode == DragMode::resize && drag_.handle) {
        resize_object(document_, obj->id, *drag_.start, *drag_.start_box, *drag_.handle, dx, dy);
    }
}

void CanvasInteraction::release(QPointF)
{
    document_.end_merge();
    drag_ = {};
}

}  // namespace lumeva
