// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/id_index.h"
#include "model/layout_object.h"

#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// The open layout: the records in the order they were added, the object order
// (index 0 front-most) and the selection. Every change goes through this class,
// which keeps the invariants: each record's id is in the order exactly once, the
// order holds no other id, and the selection holds each of those ids at most
// once and no other. The selection may hold several ids; the last one added is
// the selected object (the primary), which the single-object views show.
// Pointers returned by get_object stay valid until the next change of the store.
// Records are found by id in constant time (the ids the editor makes as the
// numbers they spell, in one flat table); building a store of n records with
// add_all_front takes time linear in n.
class ObjectStore {
public:
    const std::vector<LayoutObject>& objects() const { return objects_; }
    const std::vector<std::string>& object_order() const { return object_order_; }
    // The primary of the selection: the object selected last; none when the selection is empty.
    const std::optional<std::string>& selected_object_id() const { return selected_object_id_; }
    // Every selected id in the order they were selected, the primary last.
    const std::vector<std::string>& selection() const { return selection_; }
    bool is_selected(const std::string& object_id) const;

    LayoutObject* get_object(const std::optional<std::string>& object_id);
    const LayoutObject* get_object(const std::optional<std::string>& object_id) const;
    LayoutObject* selected() { return get_object(selected_object_id_); }
    const LayoutObject* selected() const { return get_object(selected_object_id_); }

    bool empty() const { return objects_.empty(); }
    std::size_t size() const { return objects_.size(); }

    // Appends the record and puts its id in front of all others. A record whose id
    // is empty or already in use gets a fresh one. Returns the id used.
    std::string add_front(LayoutObject obj);
    // Adds the records in turn as add_front does, so the last one ends up in front
    // of all others, in time linear in their number.
    void add_all_front(std::vector<LayoutObject> objs);
    // Appends the record and puts its id directly in front of source_id (at the
    // source's index); at the front when source_id is not in the order.
    std::string add_in_front_of(LayoutObject obj, const std::string& source_id);
    // Removes the record and its id, also from the selection (the one selected
    // before it becomes the primary).
    bool remove(const std::string& object_id);
    void clear();

    // Selects object_id alone when it names a record, otherwise selects nothing.
    void select(const std::optional<std::string>& object_id);
    // Selects the ids that name records, each once, the last one the primary.
    void select_all_of(const std::vector<std::string>& object_ids);
    // Adds the id to the selection as its primary, or takes it out (the one
    // selected before it becomes the primary). An id that names no record changes nothing.
    void toggle_selected(const std::string& object_id);

    // Replaces the object order by a permutation of it; anything else is refused.
    bool set_object_order(std::vector<std::string> order);
    // Layer order commands. Each returns whether the picture needs redrawing:
    // front and back whenever the id is in the order, forward and backward only
    // when the object really moved.
    bool bring_to_front(const std::string& object_id);
    bool move_forward(const std::string& object_id);
    bool move_backward(const std::string& object_id);
    bool send_to_back(const std::string& object_id);

    // The position of an id in the object order, or none.
    std::optional<std::size_t> order_index(const std::string& object_id) const;
    // The position of the record with this id in objects(), or none.
    std::optional<std::size_t> record_index(const std::string& object_id) const;

private:
    std::string unique_id(std::string id) const;
    // The primary follows the selection's last id.
    void _primary_from_selection();
    // Appends the record under a fresh or unused id; returns the id.
    const std::string& append_record(LayoutObject obj);

    // id → position in objects_
    IdIndex index_;

    std::vector<LayoutObject> objects_;
    std::vector<std::string> object_order_;
    std::vector<std::string> selection_;
    std::optional<std::string> selected_object_id_;  // selection_'s last id
};

}  // namespace lumeva
