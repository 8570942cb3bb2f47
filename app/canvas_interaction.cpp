// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/canvas_interaction.h"

#include "app/preview.h"
#include "app/preview_canvas.h"
#include "edit/commands.h"
#include "edit/group_commands.h"
#include "edit/document.h"
#include "edit/object_editing.h"
#include "model/display.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

namespace {

// Turns pointer events on the preview canvas into selections, moves, resizes and rotations in the
// document. A press decides what the drag does, in the order handle, object, empty canvas, and
// records the starting state in drag_; each motion reads that state, and the release clears it.
// Positions arrive in canvas coordinates and are converted through the preview's zoom before they
// meet the drawn boxes. Press and release both end the document's merge, which keeps one drag's
// edits apart from the edits before and after it.
bool _inside(const DrawnBox& box, int x, int y)
{
    // Both edges belong to the box: one from 10 to 20 is hit at 10 and at 20.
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
    const auto toggles = [](Qt::KeyboardModifiers modifiers) {
        return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) != 0;
    };
    connect(canvas, &PreviewCanvas::pressed, this, [this, toggles](QPointF p, Qt::KeyboardModifiers modifiers) {
        // Each handler does its work inside guard_, so a new canvas signal should be connected the
        // same way.
        guard_([&] { press(p, toggles(modifiers)); });
    });
    // A double click starts a drag as a press does; the second click of a
    // double click with Shift or Ctrl does not toggle the object back.
    connect(canvas, &PreviewCanvas::double_pressed, this,
            [this, toggles](QPointF p, Qt::KeyboardModifiers modifiers) {
                if (!toggles(modifiers)) guard_([&] { press(p); });
            });
    connect(canvas, &PreviewCanvas::dragged, this, [this](QPointF p, Qt::KeyboardModifiers modifiers) {
        // Holding Alt turns snapping off for as long as it is down, as the modifiers are read anew
        // at each motion.
        guard_([&] { move(p, !(modifiers & Qt::AltModifier)); });
    });
    connect(canvas, &PreviewCanvas::released, this, [this](QPointF p) { guard_([&] { release(p); }); });
}

void CanvasInteraction::press(QPointF canvas_pos, bool toggle)
{
    const PreviewZoom zoom = preview_.zoom();
    const int dx = zoom.to_display_x(canvas_pos.x());
    const int dy = zoom.to_display_y(canvas_pos.y());
    // A press starts a drag of its own: one undo step until the release.
    document_.end_merge();
    // Nothing of an earlier drag may survive, even if its release never arrived: a leftover
    // group_start would send a single resize down the group path in move.
    drag_ = {};
    const ObjectStore& store = document_.store();
    const DrawnBoxMap& boxes = preview_.boxes();

    // The selection's handles come first, even over objects in front of it.
    if (const auto& selected_id = store.selected_object_id(); selected_id && !toggle) {
        // With Shift or Ctrl the handles are skipped, so such a press reaches the object or the
        // empty canvas beneath them.
        const auto handle = preview_.handle_at(canvas_pos);
        if (handle && store.selection().size() > 1) {
            // The members are copied as they are at the press, and the resize is worked out from
            // these copies at each motion.
            for (const std::string& id : store.selection())
                if (const LayoutObject* obj = store.get_object(id)) drag_.group_start.push_back(*obj);
            drag_.mode = DragMode::resize;
            drag_.handle = handle;
            return;
        }
        // If the handle, the drawn box or the object is missing, the press falls through to the
        // hit test below.
        const DrawnBox* box = boxes.find(*selected_id);
        const LayoutObject* selected = store.selected();
        if (handle && box && selected) {
            drag_.mode = *handle == Handle::rotate ? DragMode::rotate : DragMode::resize;
            drag_.handle = handle;
            drag_.start_box = *box;
            drag_.start = *selected;
            return;
        }
    }

    // The order runs front to back, so the first box that contains the point is the front-most
    // one. An object without a drawn box cannot be hit.
    for (const std::string& id : store.object_order()) {
        const DrawnBox* found = boxes.find(id);
        if (!found || !_inside(*found, dx, dy)) continue;
        const std::string hit = id;  // the order may change under the commands below
        // With A and B selected, a plain press on C selects C at once, while one on A keeps both
        // and leaves the choice to the release.
        if (toggle) {
            toggle_object_selected(document_, hit);
        } else if (store.is_selected(hit) && store.selection().size() > 1) {
            // Several stay selected for a drag of them all.
            drag_.alone_on_release = hit;
        } else {
            select_object(document_, hit);
        }
        // Runs for each press that hits an object, even if the selection stays the same, but not
        // for one on empty canvas.
        if (selected_) selected_();
        // An object taken out of the selection is not dragged.
        if (document_.store().is_selected(hit)) _start_move(hit, dx, dy);
        return;
    }

    // Empty canvas: the selection stays until a rubber band shows.
    drag_.mode = DragMode::band;
    // The band's corner stays in canvas coordinates, because BAND_START and the drawn band are
    // measured on the canvas; _move_band converts the corners for the hit test.
    drag_.band_x = canvas_pos.x();
    drag_.band_y = canvas_pos.y();
    drag_.band_adds = toggle;
    drag_.band_base = store.selection();
}

// Prepares a move of the whole selection if several objects are selected, otherwise of id alone.
// It reads the selection afresh, so it must run after the commands in press have changed it.
void CanvasInteraction::_start_move(const std::string& id, int dx, int dy)
{
    const ObjectStore& store = document_.store();
    drag_.mode = DragMode::move;
    drag_.object = id;
    std::optional<DrawnBox> box;
    if (store.selection().size() > 1) {
        for (const std::string& member : store.selection())
            if (const LayoutObject* obj = store.get_object(member)) drag_.group_start.push_back(*obj);
        box = drag_.group_box = preview_.group_box(store.selection());
    } else if (const DrawnBox* b = preview_.boxes().find(id)) {
        box = *b;
    }
    if (!box) return;
    // The pointer keeps its place within the box, which would otherwise jump its corner to the
    // pointer. A press at (130, 80) on a box at (100, 60) stores 30 and 20; a motion to (150, 90)
    // then puts the box at (120, 70).
    drag_.grab_dx = dx - box->x1;
    drag_.grab_dy = dy - box->y1;
}

SnapResult CanvasInteraction::_snap(const DrawnBox& box, const std::vector<std::string>& moving) const
{
    std::vector<DrawnBox> others;
    // Moving objects are left out, or they would snap to their own drawn edges and stick there.
    for (const auto& [other, other_box] : preview_.boxes().entries())
        if (std::find(moving.begin(), moving.end(), other) == moving.end()) others.push_back(other_box);
    const PreviewZoom zoom = preview_.zoom();
    // Dividing by the scale turns screen pixels into display pixels, so the pull feels the same at
    // each zoom: 4 becomes 2 at scale 2 and 8 at scale 0.5.
    return snap_box(box, others, DISPLAY_W, DISPLAY_H, SNAP_SCREEN_PIXELS / zoom.scale_x(),
                    SNAP_SCREEN_PIXELS / zoom.scale_y());
}

void CanvasInteraction::_move_band(QPointF canvas_pos)
{
    if (!drag_.band_shown) {
        // The band starts once either axis has moved by BAND_START, so a plain click on empty
        // canvas leaves the selection alone. Once shown, it stays active even if the pointer
        // returns to the start.
        if (std::fabs(canvas_pos.x() - drag_.band_x) < BAND_START && std::fabs(canvas_pos.y() - drag_.band_y) < BAND_START)
            return;
        drag_.band_shown = true;
    }
    // Dragging up or left gives a negative size; normalizing orders the edges, which the overlap
    // test below needs.
    const QRectF band = QRectF(QPointF(drag_.band_x, drag_.band_y), canvas_pos).normalized();
    preview_.set_band(band);
    const PreviewZoom zoom = preview_.zoom();
    const int x1 = zoom.to_display_x(band.left());
    const int y1 = zoom.to_display_y(band.top());
    const int x2 = zoom.to_display_x(band.right());
    const int y2 = zoom.to_display_y(band.bottom());
    // What it touches, back to front, so that the front-most is the primary.
    std::vector<std::string> ids = drag_.band_adds ? drag_.band_base : std::vector<std::string>();
    const std::vector<std::string>& order = document_.store().object_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const DrawnBox* box = preview_.boxes().find(*it);
        // Touching is enough, edges included: a box that ends at 50 is taken by a band that starts
        // at 50.
        if (!box || box->x1 > x2 || box->x2 < x1 || box->y1 > y2 || box->y2 < y1) continue;
        // An object already in the base selection is not listed twice and keeps its place. As the
        // list is rebuilt at each motion, an object the band leaves again drops out unless it was
        // in the base.
        if (std::find(ids.begin(), ids.end(), *it) == ids.end()) ids.push_back(*it);
    }
    select_objects(document_, ids);
}

void CanvasInteraction::move(QPointF canvas_pos, bool snap)
{
    if (drag_.mode == DragMode::band) {
        _move_band(canvas_pos);
        return;
    }
    // One motion is enough to mark the drag as moved, even if the pointer comes back; release then
    // keeps the whole selection.
    if (drag_.mode) drag_.moved = true;
    const PreviewZoom zoom = preview_.zoom();
    int dx = zoom.to_display_x(canvas_pos.x());
    int dy = zoom.to_display_y(canvas_pos.y());

    // Every motion of one drag joins the same undo step.
    if (drag_.mode == DragMode::move && drag_.object && drag_.group_box) {
        const DrawnBox& start = *drag_.group_box;
        int box_x = dx - drag_.grab_dx;
        int box_y = dy - drag_.grab_dy;
        std::vector<std::string> moving;
        for (const LayoutObject& obj : drag_.group_start) moving.push_back(obj.id);
        if (snap) {
            // The group's box is rebuilt at its new place with the size it had at the press, and
            // the snap shifts it as a whole.
            const SnapResult snapped =
                _snap({box_x, box_y, box_x + start.x2 - start.x1, box_y + start.y2 - start.y1}, moving);
            box_x += snapped.dx;
            box_y += snapped.dy;
            preview_.set_guides(snapped.guides);
        } else {
            preview_.set_guides({});
        }
        // The offset is counted from the press, not from the last motion, so rounding and snapping
        // do not add up: a group box from 100 now at 130 moves each starting copy by 30.
        move_objects_from(document_, drag_.group_start, box_x - start.x1, box_y - start.y1, Gesture::drag);
        return;
    }
    if (drag_.mode == DragMode::move && drag_.object) {
        int box_x = dx - drag_.grab_dx;
        int box_y = dy - drag_.grab_dy;
        // The drawn box is looked up at each motion and gives just the size for snapping; without
        // one the object still moves, unsnapped.
        const DrawnBox* box = preview_.boxes().find(*drag_.object);
        if (snap && box) {
            const SnapResult snapped = _snap(
                {box_x, box_y, box_x + box->x2 - box->x1, box_y + box->y2 - box->y1}, {*drag_.object});
            box_x += snapped.dx;
            box_y += snapped.dy;
            preview_.set_guides(snapped.guides);
        } else {
            preview_.set_guides({});
        }
        move_object_box(document_, *drag_.object, box_x, box_y, Gesture::drag);
        return;
    }
    // A filled group_start tells a group's resize from a single one, which has start and start_box
    // instead.
    if (drag_.mode == DragMode::resize && drag_.handle && !drag_.group_start.empty()) {
        std::vector<std::string> moving;
        for (const LayoutObject& obj : drag_.group_start) moving.push_back(obj.id);
        if (snap) {
            // The pointer is snapped as a box of no size, so a single point meets the lines.
            const SnapResult snapped = _snap({dx, dy, dx, dy}, moving);
            dx += snapped.dx;
            dy += snapped.dy;
            preview_.set_guides(snapped.guides);
        } else {
            preview_.set_guides({});
        }
        resize_objects(document_, drag_.group_start, *drag_.handle, dx, dy);
        return;
    }
    const LayoutObject* obj = document_.store().selected();
    // Also ends motions without a drag, as both starting values are set just by a press on a
    // single object's handle.
    if (!obj || !drag_.start_box || !drag_.start) return;
    // A resize snaps the dragged corner as a box of no size.
    if (drag_.mode == DragMode::resize && snap) {
        const SnapResult snapped = _snap({dx, dy, dx, dy}, {obj->id});
        dx += snapped.dx;
        dy += snapped.dy;
        preview_.set_guides(snapped.guides);
    } else {
        preview_.set_guides({});
    }
    if (drag_.mode == DragMode::rotate) {
        // The pivot comes from the box at the press, since the drawn box may change as the object
        // turns and would let the centre drift. Dividing by 2.0 keeps half pixels: 10 and 25 give
        // 17.5.
        const double cx = (drag_.start_box->x1 + drag_.start_box->x2) / 2.0;
        const double cy = (drag_.start_box->y1 + drag_.start_box->y2) / 2.0;
        // The handle's side as it was drawn at the press.
        const auto start = get_selection_geometry_for(&*drag_.start, &*drag_.start_box);
        const bool below = start && start->rotate_below;
        turn_object_about(document_, obj->id, rotate_drag_angle(cx, cy, dx, dy, below), cx, cy);
    } else if (drag_.mode == DragMode::resize && drag_.handle) {
        // The starting object and box go in with the current pointer, so each motion replaces the
        // previous result instead of scaling it again.
        resize_object(document_, obj->id, *drag_.start, *drag_.start_box, *drag_.handle, dx, dy);
    }
}

void CanvasInteraction::release(QPointF)
{
    preview_.set_guides({});
    preview_.set_band(std::nullopt);
    // A click on one of several selected selects it alone.
    if (drag_.alone_on_release && !drag_.moved) select_object(document_, *drag_.alone_on_release);
    // Later edits must not join this drag's undo step. Clearing drag_ comes last, since the lines
    // above still read it.
    document_.end_merge();
    drag_ = {};
}

}  // namespace lumeva
