#include "edit/document.h"

#include <algorithm>
#include <map>

namespace lumeva {

bool ChangeReport::touches(const std::string& id) const
{
    return layout || std::find(objects.begin(), objects.end(), id) != objects.end();
}

ChangeReport compare_stores(const ObjectStore& before, const ObjectStore& after)
{
    ChangeReport report;
    report.order = before.object_order() != after.object_order();
    report.selection = before.selected_object_id() != after.selected_object_id();
    std::map<std::string_view, const LayoutObject*> old_records;
    for (const LayoutObject& o : before.objects()) old_records.emplace(o.id, &o);
    for (const LayoutObject& o : after.objects()) {
        const auto it = old_records.find(o.id);
        if (it == old_records.end()) {
            report.objects.push_back(o.id);
            continue;
        }
        if (!(*it->second == o)) report.objects.push_back(o.id);
        old_records.erase(it);
    }
    for (const auto& [id, record] : old_records) report.objects.emplace_back(id);
    return report;
}

void Document::_report(const ChangeReport& report)
{
    if (listener_ && report.any()) listener_(report);
}

bool Document::apply(const std::function<void(ObjectStore&)>& edit, std::string_view merge_key)
{
    if (depth_ > 0) {
        edit(store_);
        return false;
    }
    ObjectStore before = store_;
    ++depth_;
    try {
        edit(store_);
    } catch (...) {
        --depth_;
        store_ = std::move(before);
        throw;
    }
    --depth_;

    ChangeReport report = compare_stores(before, store_);
    if (report.order || !report.objects.empty()) {
        const bool joins = !merge_key.empty() && merge_key_ && *merge_key_ == merge_key && !undo_.empty();
        if (!joins) {
            // A saved state among the redo steps can no longer be reached.
            if (clean_ && *clean_ > undo_.size()) clean_.reset();
            undo_.push_back(std::move(before));
        }
        redo_.clear();
        if (merge_key.empty())
            merge_key_.reset();
        else
            merge_key_ = std::string(merge_key);
    } else if (merge_key.empty() || !merge_key_ || *merge_key_ != merge_key) {
        merge_key_.reset();
    }
    _report(report);
    return report.any();
}

void Document::select(const std::optional<std::string>& id)
{
    apply([&](ObjectStore& s) { s.select(id); });
}

void Document::_switch_to(ObjectStore state)
{
    store_ = std::move(state);
    ChangeReport report;
    report.layout = true;
    report.order = true;
    report.selection = true;
    _report(report);
}

bool Document::undo()
{
    if (undo_.empty() || depth_ > 0) return false;
    merge_key_.reset();
    ObjectStore state = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back(std::move(store_));
    _switch_to(std::move(state));
    return true;
}

bool Document::redo()
{
    if (redo_.empty() || depth_ > 0) return false;
    merge_key_.reset();
    ObjectStore state = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back(std::move(store_));
    _switch_to(std::move(state));
    return true;
}

void Document::reset(ObjectStore store, std::filesystem::path path)
{
    undo_.clear();
    redo_.clear();
    merge_key_.reset();
    clean_ = 0;
    path_ = std::move(path);
    _switch_to(std::move(store));
}

void Document::mark_saved(std::filesystem::path path)
{
    path_ = std::move(path);
    clean_ = undo_.size();
    merge_key_.reset();
}

}  // namespace lumeva
