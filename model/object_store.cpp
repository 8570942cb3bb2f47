// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/object_store.h"

#include <algorithm>
#include <utility>

namespace lumeva {

// Keeps the records, their front-to-back order and the selection in step. Records sit in objects_
// in the order they were added, and index_ maps each id to its position there, so whatever shifts
// records must renumber it. Additions pass through append_record, which settles the id before the
// order takes a copy of it. Layer commands rearrange object_order_ alone, while selecting and
// toggling end in _primary_from_selection, which derives the primary again.
LayoutObject* ObjectStore::get_object(const std::optional<std::string>& object_id)
{
    // as_const picks the const overload; without it this function would call itself forever.
    return const_cast<LayoutObject*>(std::as_const(*this).get_object(object_id));
}

const LayoutObject* ObjectStore::get_object(const std::optional<std::string>& object_id) const
{
    if (!object_id) return nullptr;
    const auto at = record_index(*object_id);
    return at ? &objects_[*at] : nullptr;
}

std::optional<std::size_t> ObjectStore::record_index(const std::string& object_id) const
{
    return index_.find(object_id);
}

// An unused, non-empty id passes through unchanged; otherwise ids are drawn until one is free,
// since even a random one may collide.
std::string ObjectStore::unique_id(std::string id) const
{
    while (id.empty() || index_.contains(id)) id = new_id();
    return id;
}

const std::string& ObjectStore::append_record(LayoutObject obj)
{
    obj.id = unique_id(std::move(obj.id));
    // The size before push_back is the position the record is about to take, and the id has to be
    // read before obj is moved from.
    index_.add(obj.id, objects_.size());
    objects_.push_back(std::move(obj));
    return objects_.back().id;
}

std::string ObjectStore::add_front(LayoutObject obj)
{
    const std::string& id = append_record(std::move(obj));
    // id refers into objects_, which this insertion into the order leaves alone, so the reference
    // still holds for the return.
    object_order_.insert(object_order_.begin(), id);
    return id;
}

void ObjectStore::add_all_front(std::vector<LayoutObject> objs)
{
    std::vector<std::string> order;
    order.reserve(objs.size() + object_order_.size());
    objects_.reserve(objects_.size() + objs.size());
    index_.reserve(objects_.size() + objs.size());
    for (auto& obj : objs) order.push_back(append_record(std::move(obj)));
    // Records were appended first to last but the last belongs in front: adding a, b to the order
    // x gives b, a, x.
    std::reverse(order.begin(), order.end());
    order.insert(order.end(), std::make_move_iterator(object_order_.begin()),
                 std::make_move_iterator(object_order_.end()));
    object_order_ = std::move(order);
}

std::string ObjectStore::add_in_front_of(LayoutObject obj, const std::string& source_id)
{
    // With the order a, b and source b, the index is 1 and the result is a, new, b.
    const auto at = order_index(source_id).value_or(0);
    const std::string& id = append_record(std::move(obj));
    object_order_.insert(object_order_.begin() + static_cast<std::ptrdiff_t>(at), id);
    return id;
}

bool ObjectStore::remove(const std::string& object_id)
{
    const auto at = record_index(object_id);
    if (!at) return false;
    index_.erase(object_id);
    objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(*at));
    // The records behind the gap have moved down by one: removing position 1 of 4 gives the former
    // 2 and 3 the positions 1 and 2.
    for (std::size_t i = *at; i < objects_.size(); ++i) index_.set(objects_[i].id, i);
    std::erase(object_order_, object_id);
    if (std::erase(selection_, object_id) > 0) _primary_from_selection();
    return true;
}

void ObjectStore::clear()
{
    objects_.clear();
    object_order_.clear();
    index_.clear();
    selection_.clear();
    selected_object_id_.reset();
}

void ObjectStore::_primary_from_selection()
{
    if (selection_.empty())
        selected_object_id_.reset();
    else
        selected_object_id_ = selection_.back();
}

bool ObjectStore::is_selected(const std::string& object_id) const
{
    return std::find(selection_.begin(), selection_.end(), object_id) != selection_.end();
}

void ObjectStore::select(const std::optional<std::string>& object_id)
{
    selection_.clear();
    if (object_id && get_object(object_id)) selection_.push_back(*object_id);
    _primary_from_selection();
}

void ObjectStore::select_all_of(const std::vector<std::string>& object_ids)
{
    selection_.clear();
    // A repeated id keeps its first place, so a, b, a selects a, b with b as the primary.
    for (const std::string& id : object_ids)
        if (get_object(id) && !is_selected(id)) selection_.push_back(id);
    _primary_from_selection();
}

void ObjectStore::toggle_selected(const std::string& object_id)
{
    if (!get_object(object_id)) return;
    // Erasing nothing means the id was not selected, so it is added at the end, the primary's
    // place.
    if (std::erase(selection_, object_id) == 0) selection_.push_back(object_id);
    _primary_from_selection();
}

bool ObjectStore::set_object_order(std::vector<std::string> order)
{
    // The order holds every record's id once, so a permutation of it names every
    // record exactly once.
    if (order.size() != object_order_.size()) return false;
    // Marks records by position. With equal sizes, refusing unknown and repeated ids suffices: a,
    // a for the records a, b fails at the second a.
    std::vector<bool> seen(objects_.size(), false);
    for (const auto& id : order) {
        const auto at = record_index(id);
        if (!at || seen[*at]) return false;
        seen[*at] = true;
    }
    object_order_ = std::move(order);
    return true;
}

bool ObjectStore::bring_to_front(const std::string& object_id)
{
    const auto at = order_index(object_id);
    if (!at) return false;
    object_order_.erase(object_order_.begin() + static_cast<std::ptrdiff_t>(*at));
    object_order_.insert(object_order_.begin(), object_id);
    return true;
}

bool ObjectStore::move_forward(const std::string& object_id)
{
    const auto at = order_index(object_id);
    if (!at || *at == 0) return false;
    std::swap(object_order_[*at], object_order_[*at - 1]);
    return true;
}

bool ObjectStore::move_backward(const std::string& object_id)
{
    const auto at = order_index(object_id);
    // The back-most object has nothing behind it to swap with.
    if (!at || *at + 1 >= object_order_.size()) return false;
    std::swap(object_order_[*at], object_order_[*at + 1]);
    return true;
}

bool ObjectStore::send_to_back(const std::string& object_id)
{
    const auto at = order_index(object_id);
    if (!at) return false;
    object_order_.erase(object_order_.begin() + static_cast<std::ptrdiff_t>(*at));
    object_order_.push_back(object_id);
    return true;
}

std::optional<std::size_t> ObjectStore::order_index(const std::string& object_id) const
{
    const auto it = std::find(object_order_.begin(), object_order_.end(), object_id);
    if (it == object_order_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - object_order_.begin());
}

}  // namespace lumeva
