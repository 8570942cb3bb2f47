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

std::optional<std::string> App::get_preview_handle_hit(double px, double py) const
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
    document.end_merge();

    // The selected object's handles come first, even over objects in front of it.
    const auto& selected_id = store.selected_object_id();
    if (selected_id) {
        const DrawnBox* box = rendered_bboxes.find(*selected_id);
        const LayoutObject* selected = store.selected();
        if (box && selected) {
            if (auto handle = get_preview_handle_hit(canvas_pos.x(), canvas_pos.y())) {
                drag_mode = *handle == "rotate" ? "rotate" : "resize";
                active_handle = std::move(handle);
                dragging_object_id.reset();
                drag_start_bbox = *box;
                drag_start_object = *selected;
                return;
            }
        }
    }

    for (const std::string& id : store.object_order()) {
        const DrawnBox* found = rendered_bboxes.find(id);
        if (!found || !_inside(*found, dx, dy)) continue;
        const DrawnBox box = *found;
        document.select(id);
        // Away from any panel entry, without applying what it holds: the panel
        // was just refilled from the object.
        ++panel_switching_;
        setFocus(Qt::MouseFocusReason);
        --panel_switching_;
        dragging_object_id = id;
        drag_mode = "move";
        active_handle.reset();
        drag_start_bbox.reset();
        drag_start_object.reset();
        drag_dx = dx - box.x1;
        drag_dy = dy - box.y1;
        return;
    }

    dragging_object_id.reset();
    drag_mode.reset();
    active_handle.reset();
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
    static constexpr std::string_view DRAG = "drag";
    if (drag_mode == "move" && dragging_object_id) {
        _edit(
            [&] {
                if (LayoutObject* obj = store.get_object(dragging_object_id))
                    place_drawn_box_at(*obj, dx - drag_dx, dy - drag_dy);
            },
            DRAG);
    } else if (drag_mode == "rotate" && store.selected_object_id() && drag_start_bbox) {
        _edit(
            [&] {
                LayoutObject* obj = store.selected();
                if (!obj) return;
                const double cx = (drag_start_bbox->x1 + drag_start_bbox->x2) / 2.0;
                const double cy = (drag_start_bbox->y1 + drag_start_bbox->y2) / 2.0;
                // The handle's side as it was drawn at the press.
                const auto start = get_selection_geometry_for(drag_start_object ? &*drag_start_object : obj,
                                                              &*drag_start_bbox);
                const bool below = start && start->rotate_below;
                set_object_rotation_keep_center_at(*obj, rotate_drag_angle(cx, cy, dx, dy, below), cx, cy);
            },
            DRAG);
    } else if (drag_mode == "resize" && store.selected_object_id() && drag_start_bbox && drag_start_object) {
        _edit([&] { resize_selected_object(dx, dy); }, DRAG);
    }
}

void App::resize_selected_object(int mx, int my)
{
    LayoutObject* obj = store.selected();
    if (!obj || !drag_start_object || !drag_start_bbox || !active_handle) return;
    _edit([&] { resize_object_from_start(*obj, *drag_start_object, *drag_start_bbox, *active_handle, mx, my); },
          "drag");
}

void App::on_preview_up(QPointF)
{
    document.end_merge();
    dragging_object_id.reset();
    drag_mode.reset();
    active_handle.reset();
    drag_start_bbox.reset();
    drag_start_object.reset();
}

}  // namespace lumeva
