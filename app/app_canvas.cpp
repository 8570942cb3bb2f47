// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/entries.h"
#include "app/preview_canvas.h"
#include "edit/handle_hit.h"
#include "edit/object_editing.h"
#include "model/value_cleaning.h"

#include <QPainter>
#include <QPolygonF>

// Direct manipulation on the preview: selecting and moving objects, the corner
// and rotate handles, and the selection overlay that shows them.
namespace lumeva {

namespace {

const QColor SELECTION_COLOUR("#2873B5");

QPointF _qt(Point p)
{
    return {p.x, p.y};
}

bool _inside(const DrawnBox& box, int x, int y)
{
    return box.x1 <= x && x <= box.x2 && box.y1 <= y && y <= box.y2;
}

}  // namespace

std::optional<SelectionGeometry> App::get_selection_geometry(const std::string& object_id) const
{
    const auto g = get_selection_geometry_for(store.get_object(object_id), rendered_bboxes.find(object_id));
    if (!g) return std::nullopt;
    return preview_zoom_.on_canvas(*g);
}

std::optional<Handle> App::get_preview_handle_hit(double px, double py) const
{
    const auto& id = store.selected_object_id();
    if (!id) return std::nullopt;
    const auto g = get_selection_geometry(*id);
    if (!g) return std::nullopt;
    return handle_at(*g, px, py);
}

void App::draw_selection_overlay()
{
    const auto& id = store.selected_object_id();
    if (!id || !rendered_bboxes.find(*id)) return;
    const auto g = get_selection_geometry(*id);
    if (!g) return;
    preview_canvas->set_overlay_painter([g = *g](QPainter& p) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QPolygonF outline;
        for (const Point& c : g.corners_preview) outline << _qt(c);
        p.setPen(QPen(SELECTION_COLOUR, 2));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(outline);

        p.setPen(QPen(SELECTION_COLOUR, 1));
        p.setBrush(SELECTION_COLOUR);
        const QPointF half(HANDLE_RADIUS, HANDLE_RADIUS);
        for (const Point& c : g.corners_preview) p.drawRect(QRectF(_qt(c) - half, _qt(c) + half));

        // The stalk starts in the middle of the edge on the handle's side.
        const Point a = g.corners_preview[g.rotate_below ? 2 : 0];
        const Point b = g.corners_preview[g.rotate_below ? 3 : 1];
        p.setPen(QPen(SELECTION_COLOUR, 2));
        p.drawLine(QPointF((a.x + b.x) / 2, (a.y + b.y) / 2), _qt(g.rotate_preview));
        p.setPen(QPen(SELECTION_COLOUR, 1));
        p.drawEllipse(QRectF(_qt(g.rotate_preview) - half, _qt(g.rotate_preview) + half));
        p.restore();
    });
}

void App::on_preview_down(QPointF canvas_pos)
{
    const int dx = preview_zoom_.to_display_x(canvas_pos.x());
    const int dy = preview_zoom_.to_display_y(canvas_pos.y());
    // A press starts a drag of its own: one undo step until the release.
    document().end_merge();

    // The selected object's handles come first, even over objects in front of it.
    const auto& selected_id = store.selected_object_id();
    if (selected_id) {
        const DrawnBox* box = rendered_bboxes.find(*selected_id);
        const LayoutObject* selected = store.selected();
        if (box && selected) {
            if (const auto handle = get_preview_handle_hit(canvas_pos.x(), canvas_pos.y())) {
                drag_ = {};
                drag_.mode = *handle == Handle::rotate ? DragMode::rotate : DragMode::resize;
                drag_.handle = handle;
                drag_.start_box = *box;
                drag_.start = *selected;
                return;
            }
        }
    }

    for (const std::string& id : store.object_order()) {
        const DrawnBox* found = rendered_bboxes.find(id);
        if (!found || !_inside(*found, dx, dy)) continue;
        const DrawnBox box = *found;
        select_object(document(), id);
        // Away from any panel entry, without applying what it holds: the panel
        // was just refilled from the object.
        ++panel_switching_;
        setFocus(Qt::MouseFocusReason);
        --panel_switching_;
        drag_ = {};
        drag_.mode = DragMode::move;
        drag_.object = id;
        drag_.grab_dx = dx - box.x1;
        drag_.grab_dy = dy - box.y1;
        return;
    }
    drag_ = {};
}

void App::on_preview_double(QPointF canvas_pos)
{
    on_preview_down(canvas_pos);
}

void App::on_preview_drag(QPointF canvas_pos)
{
    const int dx = preview_zoom_.to_display_x(canvas_pos.x());
    const int dy = preview_zoom_.to_display_y(canvas_pos.y());

    // Every motion of one drag joins the same undo step.
    if (drag_.mode == DragMode::move && drag_.object) {
        move_object_box(document(), *drag_.object, dx - drag_.grab_dx, dy - drag_.grab_dy, Gesture::drag);
        return;
    }
    const LayoutObject* obj = store.selected();
    if (!obj || !drag_.start_box || !drag_.start) return;
    if (drag_.mode == DragMode::rotate) {
        const double cx = (drag_.start_box->x1 + drag_.start_box->x2) / 2.0;
        const double cy = (drag_.start_box->y1 + drag_.start_box->y2) / 2.0;
        // The handle's side as it was drawn at the press.
        const auto start = get_selection_geometry_for(&*drag_.start, &*drag_.start_box);
        const bool below = start && start->rotate_below;
        turn_object_about(document(), obj->id, rotate_drag_angle(cx, cy, dx, dy, below), cx, cy);
    } else if (drag_.mode == DragMode::resize && drag_.handle) {
        resize_object(document(), obj->id, *drag_.start, *drag_.start_box, *drag_.handle, dx, dy);
    }
}

void App::on_preview_up(QPointF)
{
    document().end_merge();
    drag_ = {};
}

}  // namespace lumeva
