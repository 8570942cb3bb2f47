#include "model/object_store.h"

#include <algorithm>
#include <utility>

namespace lumeva {

LayoutObject* ObjectStore::get_object(const std::optional<std::string>& object_id)
{
    return const_cast<LayoutObject*>(std::as_const(*this).get_object(object_id));
}

const LayoutObject* ObjectStore::get_object(const std::optional<std::string>& object_id) const
{
    if (!object_id) return nullptr;
    for (const auto& obj : objects_) {
        if (obj.id == *object_id) return &obj;
    }
    return nullptr;
}

std::string ObjectStore::unique_id(std::string id) const
{
    while (id.empty() || get_object(id)) id = new_id();
    return id;
}

std::string ObjectStore::add_front(LayoutObject obj)
{
    obj.id = unique_id(std::move(obj.id));
    object_order_.insert(object_order_.begin(), obj.id);
    objects_.push_back(std::move(obj));
    return objects_.back().id;
}

std::string ObjectStore::add_in_front_of(LayoutObject obj, const std::string& source_id)
{
    obj.id = unique_id(std::move(obj.id));
    const auto at = order_index(source_id).value_or(0);
    object_order_.insert(object_order_.begin() + static_cast<std::ptrdiff_t>(at), obj.id);
    objects_.push_back(std::move(obj));
    return objects_.back().id;
}

bool ObjectStore::remove(const std::string& object_id)
{
    const auto it = std::find_if(objects_.begin(), objects_.end(),
                                 [&](const LayoutObject& o) { return o.id == object_id; });
    if (it == objects_.end()) return false;
    objects_.erase(it);
    std::erase(object_order_, object_id);
    if (selected_object_id_ == object_id) selected_object_id_.reset();
    return true;
}

void ObjectStore::clear()
{
    objects_.clear();
    object_order_.clear();
    selected_object_id_.reset();
}

void ObjectStore::select(const std::optional<std::string>& object_id)
{
    if (object_id && get_object(object_id))
        selected_object_id_ = object_id;
    else
        selected_object_id_.reset();
}

bool ObjectStore::set_object_order(std::vector<std::string> order)
{
    if (order.size() != object_order_.size()) return false;
    auto a = order;
    auto b = object_order_;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    if (a != b) return false;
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
