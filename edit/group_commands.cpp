// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/group_commands.h"

#include "edit/object_editing.h"
#include "model/translate.h"
#include "model/value_cleaning.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <unordered_set>

namespace lumeva {

namespace {

// The ids that name records, each once, in the order given.
std::vector<std::string> _known(const ObjectStore& store, const std::vector<std::string>& ids)
{
    // Dropping repeats matters for relative changes: with {a, a} and a shift of 5, a would
    // otherwise move by 10.
    std::vector<std::string> known;
    for (const std::string& id : ids)
        if (store.get_object(id) && std::find(known.begin(), known.end(), id) == known.end()) known.push_back(id);
    return known;
}

// Runs change on each of the records as one step named name. A drag gesture joins
// the step before it while that was the same action on the same records.
bool _change_all(Document& doc, const std::vector<std::string>& ids, const std::string& name,
                 const std::function<void(LayoutObject&)>& change, Gesture gesture = Gesture::single)
{
    const std::vector<std::string> known = _known(doc.store(), ids);
    // Returning before apply() also leaves an open merge key of the document alone.
    if (known.empty()) return false;
    std::string merge_key;
    if (gesture == Gesture::drag) {
        // The key is the action's name followed by the ids, one per line. The order counts: a drag
        // of a, b does not join one of b, a. For a single gesture the key stays empty, which
        // apply() never joins.
        merge_key = name;
        for (const std::string& id : known) merge_key += '\n' + id;
    }
    return doc.apply(
        [&](ObjectStore& store) {
            for (const std::string& id : known)
                if (LayoutObject* obj = store.get_object(id)) change(*obj);
        },
        merge_key, name);
}

// The drawn boxes of the records that draw, by id.
std::map<std::string, DrawnBox> _boxes(const ObjectStore& store, const std::vector<std::string>& ids)
{
    // The map holds one box per id and runs in id order, not in the order of ids. Records without
    // a drawn box get no entry, which callers use to tell them apart.
    std::map<std::string, DrawnBox> boxes;
    for (const std::string& id : ids)
        if (const LayoutObject* obj = store.get_object(id))
            if (const auto box = drawn_box_of(*obj)) boxes.emplace(id, *box);
    return boxes;
}

// Moves each record by its own shift; one step.
bool _shift_each(Document& doc, const std::map<std::string, std::pair<int, int>>& shifts, const std::string& name)
{
    std::vector<std::string> ids;
    // Records already in place are left out. When that is all of them, _change_all gets an empty
    // list and no command runs.
    for (const auto& [id, shift] : shifts)
        if (shift.first != 0 || shift.second != 0) ids.push_back(id);
    return _change_all(doc, ids, name, [&](LayoutObject& obj) {
        const auto& [dx, dy] = shifts.at(obj.id);
        nudge(obj, dx, dy);
    });
}

}  // namespace

void select_objects(Document& doc, const std::vector<std::string>& ids)
{
    // No merge key is passed, so even a pure selection ends an open merge, and a drag that follows
    // starts a new undo step.
    doc.apply([&](ObjectStore& store) { store.select_all_of(ids); });
}

void toggle_object_selected(Document& doc, const std::string& id)
{
    doc.apply([&](ObjectStore& store) { store.toggle_selected(id); });
}

void select_all_objects(Document& doc)
{
    // Back to front, so that the front-most is the primary.
    const std::vector<std::string>& order = doc.store().object_order();
    // The reversed ids are copied out of the store before the command runs, so the selection does
    // not work on a reference into the store it changes.
    select_objects(doc, std::vector<std::string>(order.rbegin(), order.rend()));
}

std::optional<DrawnBox> group_box(const ObjectStore& store, const std::vector<std::string>& ids)
{
    std::optional<DrawnBox> group;
    for (const auto& [id, box] : _boxes(store, ids)) group = box_around(group, box);
    return group;
}

// dx and dy are the whole way since the press, not the way since the last call. A record pressed
// at x = 10 and dragged with dx = 3, then dx = 7, ends at 17, not 20. The pointers into starts are
// used only while apply() runs, so starts need not outlive the call.
bool move_objects_from(Document& doc, const std::vector<LayoutObject>& starts, int dx, int dy, Gesture gesture)
{
    std::map<std::string, const LayoutObject*> start_of;
    std::vector<std::string> ids;
    for (const LayoutObject& start : starts) {
        start_of.emplace(start.id, &start);
        ids.push_back(start.id);
    }
    return _change_all(
        doc, ids, tr_text("Steps", "Verschieben"),
        [&](LayoutObject& obj) {
            // The lookup cannot miss, because ids was filled from the same starts. Only x and y go
            // back to the press; the other fields keep their live values.
            const LayoutObject& start = *start_of.at(obj.id);
            obj.x = start.x;
            obj.y = start.y;
            nudge(obj, dx, dy);
        },
        gesture);
}

bool nudge_objects(Document& doc, const std::vector<std::string>& ids, int dx, int dy)
{
    // Works from the live position, so repeated calls add up, and without a merge key each one
    // that changes something is its own step.
    return _change_all(doc, ids, tr_text("Steps", "Verschieben"), [&](LayoutObject& obj) { nudge(obj, dx, dy); });
}

bool move_group_to(Document& doc, const std::vector<std::string>& ids, int x, int y)
{
    const auto group = group_box(doc.store(), ids);
    if (!group) return false;
    // One shift for all keeps the distances within the group. A group box starting at x1 = 30 and
    // sent to x = 10 gives dx = -20 for each record, including those that draw nothing.
    const int dx = x - group->x1;
    const int dy = y - group->y1;
    if (dx == 0 && dy == 0) return false;
    return nudge_objects(doc, ids, dx, dy);
}

// Everything is worked out from the records at the press, never from the live ones, so the many
// calls of one drag do not scale an already scaled group again.
bool resize_objects(Document& doc, const std::vector<LayoutObject>& starts, Handle corner, int mx, int my,
                    Gesture gesture)
{
    if (corner == Handle::rotate) return false;
    std::map<std::string, const LayoutObject*> start_of;
    std::map<std::string, DrawnBox> start_boxes;
    std::vector<std::string> ids;
    std::optional<DrawnBox> group;
    for (const LayoutObject& start : starts) {
        start_of.emplace(start.id, &start);
        ids.push_back(start.id);
        // Only records that draw shape the group box. The others stay in ids and are missing from
        // start_boxes, which the change below tests.
        if (const auto box = drawn_box_of(start)) {
            start_boxes.emplace(start.id, *box);
            group = box_around(group, *box);
        }
    }
    if (!group) return false;
    const double w0 = group->x2 - group->x1;
    const double h0 = group->y2 - group->y1;
    // Both lengths are divisors below, so a group without width or height cannot be scaled.
    if (w0 < 1 || h0 < 1) return false;
    // The corner across from the dragged one stays where it is.
    const bool left = corner == Handle::top_left || corner == Handle::bottom_left;
    const bool top = corner == Handle::top_left || corner == Handle::top_right;
    const double fx = left ? group->x2 : group->x1;
    const double fy = top ? group->y2 : group->y1;
    // The distance from the fixed corner to the pointer, at least 12 pixels, over the old length.
    // With the fixed corner at (10, 10), a 100 by 50 group and the pointer at (160, 40), sx is
    // 1.5, sy is 0.6 and k becomes 1.5. As the distance has no sign, dragging past the fixed
    // corner enlarges the group again rather than mirroring it.
    const double sx = std::max(12.0, std::fabs(mx - fx)) / w0;
    const double sy = std::max(12.0, std::fabs(my - fy)) / h0;
    const double k = std::max(sx, sy);

    return _change_all(
        doc, ids, tr_text("Steps", "Größe ändern"),
        [&](LayoutObject& obj) {
            const LayoutObject& start = *start_of.at(obj.id);
            const std::string id = obj.id;
            // Puts the whole record back to the press, not just its place, so any other field
            // changed since then is overwritten too.
            obj = start;
            obj.id = id;
            const auto box = start_boxes.find(id);
            if (box == start_boxes.end()) {
                // Draws nothing: only its place follows the group.
                obj.x = round_whole(fx + (start.x.value_or(0.0) - fx) * k).value_or(0);
                obj.y = round_whole(fy + (start.y.value_or(0.0) - fy) * k).value_or(0);
                return;
            }
            scale_object_size(obj, start, k, k, TextBoxScaling::box_and_font);
            // Its centre keeps its place in the group, scaled about the fixed corner.
            const DrawnBox& b = box->second;
            // For a box from 30 to 50 with fx = 10 and k = 1.5, the centre goes from 40 to 10 + 30
            // * 1.5 = 55.
            const double cx = fx + ((b.x1 + b.x2) / 2.0 - fx) * k;
            const double cy = fy + ((b.y1 + b.y2) / 2.0 - fy) * k;
            // The scaled record is measured on a copy at the origin, since its drawn size is
            // needed to turn the centre into a top-left corner: a centre of 55 and a width of 30
            // give 40.
            LayoutObject probe = obj;
            probe.x = 0.0;
            probe.y = 0.0;
            const auto drawn = drawn_box_of(probe);
            // A record that draws nothing once scaled keeps its new size and its place from the
            // press.
            if (!drawn) return;
            const int w = drawn->x2 - drawn->x1;
            const int h = drawn->y2 - drawn->y1;
            place_drawn_box_at(obj, round_whole(cx - w / 2.0).value_or(0), round_whole(cy - h / 2.0).value_or(0));
        },
        gesture);
}

bool turn_objects(Document& doc, const std::vector<std::string>& ids, double rotation)
{
    return _change_all(doc, ids, tr_text("Steps", "Drehen"),
                       [&](LayoutObject& obj) { set_object_rotation_keep_center(obj, rotation); });
}

bool turn_objects_by(Document& doc, const std::vector<std::string>& ids, int degrees)
{
    // Adds to each record's live angle, so calling it again turns further, while turn_objects sets
    // the same angle for all.
    return _change_all(doc, ids, tr_text("Steps", "Drehen"), [&](LayoutObject& obj) {
        set_object_rotation_keep_center(obj, _round_rotation(obj.rotation) + degrees);
    });
}

bool align_objects(Document& doc, const std::vector<std::string>& ids, Placement placement)
{
    const std::vector<std::string> known = _known(doc.store(), ids);
    if (known.size() == 1) return place_object(doc, known.front(), placement);
    const std::map<std::string, DrawnBox> boxes = _boxes(doc.store(), known);
    const auto group = group_box(doc.store(), known);
    // None of the records draws. If just one of several draws, the group box is its own box, every
    // shift is 0 and the result is false.
    if (!group) return false;
    const int gw = group->x2 - group->x1;
    const int gh = group->y2 - group->y1;
    std::map<std::string, std::pair<int, int>> shifts;
    for (const auto& [id, b] : boxes) {
        const int w = b.x2 - b.x1;
        const int h = b.y2 - b.y1;
        int dx = 0;
        int dy = 0;
        switch (placement) {
        case Placement::left: dx = group->x1 - b.x1; break;
        case Placement::right: dx = group->x2 - b.x2; break;
        case Placement::top: dy = group->y1 - b.y1; break;
        case Placement::bottom: dy = group->y2 - b.y2; break;
        // The free space is halved in whole pixels. In a group from 10 to 110, a box from 20 to 50
        // leaves 70 free, so it should start at 10 + 35 = 45 and dx is 25.
        case Placement::centre_horizontal: dx = group->x1 + (gw - w) / 2 - b.x1; break;
        case Placement::centre_vertical: dy = group->y1 + (gh - h) / 2 - b.y1; break;
        }
        shifts[id] = {dx, dy};
    }
    return _shift_each(doc, shifts, tr_text("Steps", "Ausrichten"));
}

bool distribute_objects(Document& doc, const std::vector<std::string>& ids, Axis axis)
{
    const std::map<std::string, DrawnBox> boxes = _boxes(doc.store(), _known(doc.store(), ids));
    // Counts only records that draw. With two there is no box in between to move.
    if (boxes.size() < 3) return false;
    const bool across = axis == Axis::horizontal;
    const auto start = [&](const DrawnBox& b) { return across ? b.x1 : b.y1; };
    const auto end = [&](const DrawnBox& b) { return across ? b.x2 : b.y2; };
    std::vector<std::pair<std::string, DrawnBox>> row(boxes.begin(), boxes.end());
    // By centre; the id breaks ties, so the result does not depend on the map's order.
    std::stable_sort(row.begin(), row.end(), [&](const auto& a, const auto& b) {
        // Start plus end is twice the centre, which orders the same way without halving.
        return start(a.second) + end(a.second) < start(b.second) + end(b.second);
    });
    double lengths = 0;
    for (const auto& [id, b] : row) lengths += end(b) - start(b);
    const int first = start(row.front().second);
    // Boxes at 0 to 10, 20 to 40 and 70 to 100 have lengths of 60 in a span of 100, so each of the
    // two gaps is 20. The gap is negative when the boxes need more room than the span; they then
    // overlap evenly.
    const double gap = (end(row.back().second) - first - lengths) / static_cast<double>(row.size() - 1);
    std::map<std::string, std::pair<int, int>> shifts;
    double before = 0;  // the lengths of the boxes before this one
    for (std::size_t i = 0; i < row.size(); ++i) {
        const DrawnBox& b = row[i].second;
        // In that example the middle box goes to 0 + 10 + 20 = 30, a shift of 10. Each place is
        // rounded from the exact sum, so rounding errors do not build up along the row. The last
        // box takes its own start and cannot drift.
        const int at = i + 1 == row.size() ? start(b) : round_whole(first + before + gap * i).value_or(start(b));
        const int shift = at - start(b);
        shifts[row[i].first] = across ? std::pair<int, int>(shift, 0) : std::pair<int, int>(0, shift);
        before += end(b) - start(b);
    }
    return _shift_each(doc, shifts, tr_text("Steps", "Verteilen"));
}

std::vector<std::string> duplicate_objects(Document& doc, const std::vector<std::string>& ids)
{
    const std::vector<std::string> known = _known(doc.store(), ids);
    std::vector<std::string> copies;
    if (known.empty()) return copies;
    doc.apply(
        [&](ObjectStore& store) {
            for (const std::string& id : known) {
                LayoutObject copy = *store.get_object(id);
                // The copy needs its own id before it enters the store, where its source still
                // holds the old one.
                copy.id = new_id();
                copy.x = truncated_field(copy.x, 0) + 8;
                copy.y = truncated_field(copy.y, 0) + 8;
                // Keeps the id that the store returns, so the selection and the caller's list name
                // the records as added.
                copies.push_back(store.add_in_front_of(std::move(copy), id));
            }
            // Selecting within the same command gives one report for both changes, and undoing the
            // step also brings back the earlier selection.
            store.select_all_of(copies);
        },
        {}, tr_text("Steps", "Duplizieren"));
    return copies;
}

bool restack_objects(Document& doc, const std::vector<std::string>& ids, Restack restack)
{
    const std::vector<std::string> known = _known(doc.store(), ids);
    if (known.empty()) return false;
    if (known.size() == 1) return restack_object(doc, known.front(), restack);
    const std::string name = restack_step_name(restack);
    const std::unordered_set<std::string> known_set(known.begin(), known.end());
    const auto chosen = [&](const std::string& id) { return known_set.contains(id); };
    std::vector<std::string> order = doc.store().object_order();
    switch (restack) {
    // Index 0 is the front, so the chosen ids go first: a, b, c, d with b and d chosen becomes b,
    // d, a, c.
    case Restack::to_front: std::stable_partition(order.begin(), order.end(), chosen); break;
    case Restack::to_back:
        std::stable_partition(order.begin(), order.end(), [&](const std::string& id) { return !chosen(id); });
        break;
    // Walking from the front lets neighbours move together: a, b, c with b and c chosen becomes b,
    // a, c and then b, c, a. Chosen ones already at the front have no unselected one before them
    // and stay.
    case Restack::forward:
        // Index 0 is the front: each one passes the unselected one before it.
        for (std::size_t i = 1; i < order.size(); ++i)
            if (chosen(order[i]) && !chosen(order[i - 1])) std::swap(order[i], order[i - 1]);
        break;
    case Restack::backward:
        // The mirror image, walking from the back so that no chosen one is moved twice. At least
        // two records exist here, so size() - 1 cannot wrap; the first i is size() - 2.
        for (std::size_t i = order.size() - 1; i-- > 0;)
            if (chosen(order[i]) && !chosen(order[i + 1])) std::swap(order[i], order[i + 1]);
        break;
    }
    // An unchanged order, such as objects already at the front being sent there, runs no command.
    if (order == doc.store().object_order()) return false;
    return doc.apply([&](ObjectStore& store) { store.set_object_order(order); }, {}, name);
}

bool has_background(ObjectKind kind)
{
    // A new kind would count as having a background unless it is excluded here, whereas has_invert
    // must name each kind it accepts.
    return kind != ObjectKind::rect;
}

bool has_invert(ObjectKind kind)
{
    return kind == ObjectKind::image || kind == ObjectKind::qr || kind == ObjectKind::barcode;
}

namespace {

std::vector<std::string> _of_kinds(const ObjectStore& store, const std::vector<std::string>& ids,
                                   bool (*has)(ObjectKind))
{
    std::vector<std::string> found;
    // The result of get_object can be used unchecked because _known kept only ids that name
    // records.
    for (const std::string& id : _known(store, ids))
        if (has(store.get_object(id)->type)) found.push_back(id);
    return found;
}

}  // namespace

bool set_objects_background(Document& doc, const std::vector<std::string>& ids, ColourValue colour)
{
    // If no record is of a fitting kind, the list is empty and _change_all returns false without a
    // command.
    return _change_all(doc, _of_kinds(doc.store(), ids, has_background), tr_text("Steps", "Hintergrund ändern"),
                       [&](LayoutObject& obj) { obj.background = colour; });
}

bool set_objects_invert(Document& doc, const std::vector<std::string>& ids, bool on)
{
    return _change_all(doc, _of_kinds(doc.store(), ids, has_invert), tr_text("Steps", "Invertieren"),
                       [&](LayoutObject& obj) { obj.invert = on; });
}

}  // namespace lumeva
