// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas_interaction.h"

#include "app/preview.h"
#include "app/preview_canvas.h"
#include "edit/commands.h"
#include "edit/document.h"
#include "edit/object_editing.h"
#include "model/display.h"

namespace lumeva {

namespace {

bool _inside(const DrawnBox& box, int x, int y)
{
    return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

// How near (in screen pixels) a line must be for an edge or centre to snap to it.
constexpr double SNAP_SCREEN_PIXELS = 4.0;

}  // namespace

CanvasInteraction::CanvasInteraction(Document& document, Preview& preview, PreviewCanvas* canvas, Guard guard,
                                     std::function<void()> selected, QObject* parent)
    : QObject(parent), document_(document), preview_(preview), guard_(std::move(guard)), selected_(std::move(selected))
{
    setObjectName("canvas_interaction");
    // A double click starts a drag as a press does.
    for (auto signal : {&PreviewCanvas::pressed, &PreviewCanvas::double_pressed})
        connect(canvas, signal, this, [this](QPointF p) { guard_([&] { press(p); }); });
    connect(canvas, &PreviewCanvas::dragged, this, [this](QPointF p, Qt::KeyboardModifiers modifiers) {
        guard_([&] { move(p, !(modifiers & Qt::AltModifier)); });
    });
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

SnapResult CanvasInteraction::_snap(const DrawnBox& box, const std::string& id) const
{
    std::vector<DrawnBox> others;
    for (const auto& [other, other_box] : preview_.boxes().entries())
        if (other != id) others.push_back(other_box);
    const PreviewZoom zoom = preview_.zoom();
    return snap_box(box, others, DISPLAY_W, DISPLAY_H, SNAP_SCREEN_PIXELS / zoom.scale_x(),
                    SNAP_SCREEN_PIXELS / zoom.scale_y());
}

void CanvasInteraction::move(QPointF canvas_pos, bool snap)
{
    const PreviewZoom zoom = preview_.zoom();
    int dx = zoom.to_display_x(canvas_pos.x());
    int dy = zoom.to_display_y(canvas_pos.y());

    // Every motion of one drag joins the same undo step.
    if (drag_.mode == DragMode::move && drag_.object) {
        int box_x = dx - drag_.grab_dx;
        int box_y = dy - drag_.grab_dy;
        const DrawnBox* box = preview_.boxes().find(*drag_.object);
        if (snap && box) {
            const SnapResult snapped = _snap(
                {box_x, box_y, box_x + box->x2 - box->x1, box_y + box->y2 - box->y1}, *drag_.object);
            box_x += snapped.dx;
            box_y += snapped.dy;
            preview_.set_guides(snapped.guides);
        } else {
            preview_.set_guides({});
        }
        move_object_box(document_, *drag_.object, box_x, box_y, Gesture::drag);
        return;
    }
    const LayoutObject* obj = document_.store().selected();
    if (!obj || !drag_.start_box || !drag_.start) return;
    // A resize snaps the dragged corner as a box of no size.
    if (drag_.mode == DragMode::resize && snap) {
        const SnapResult snapped = _snap({dx, dy, dx, dy}, obj->id);
        dx += snapped.dx;
        dy += snapped.dy;
        preview_.set_guides(snapped.guides);
    } else {
        preview_.set_guides({});
    }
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
    preview_.set_guides({});
    document_.end_merge();
    drag_ = {};
}

}  // namespace lumeva
