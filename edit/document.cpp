// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/document.h"

namespace lumeva {

void Document::_report(const ChangeReport& report)
{
    if (listener_ && report.any()) listener_(report);
}

void Document::_push_undo(Kept kept)
{
    undo_.push_back(std::move(kept));
    if (undo_.size() <= MAX_UNDO_STEPS) return;
    undo_.erase(undo_.begin());
    // The saved state is one step lower now, or it was the dropped one.
    if (clean_) clean_ = *clean_ == 0 ? std::nullopt : std::optional<std::size_t>(*clean_ - 1);
}

bool Document::apply(const std::function<void(ObjectStore&)>& edit, std::string_view merge_key,
                     std::string_view step_name)
{
    // A nested call only edits the store: the outermost call holds the copy, records the step and
    // reports. The result here is false whether or not edit changed something.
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
    // A change of selection alone fails this test, so it leaves undo_ and redo_ as they are.
    if (report.order || !report.objects.empty()) {
        const bool joins = !merge_key.empty() && merge_key_ && *merge_key_ == merge_key && !undo_.empty();
        // With the state saved at depth 5 and two steps undone, a new step would start from depth
        // 3. If clean_ stayed 5, two more commands would make modified() false for a different
        // layout.
        if (!joins) {
            // A saved state among the redo steps can no longer be reached.
            if (clean_ && *clean_ > undo_.size()) clean_.reset();
            _push_undo({std::move(before), std::string(step_name)});
        }
        redo_.clear();
        if (merge_key.empty())
            merge_key_.reset();
        else
            merge_key_ = std::string(merge_key);
    } else if (merge_key.empty() || !merge_key_ || *merge_key_ != merge_key) {
        merge_key_.reset();
    }
    // depth_ is back to 0 and the step is stored, so a command the listener runs is one of its
    // own.
    _report(report);
    return report.any();
}

void Document::select(const std::optional<std::string>& id)
{
    apply([&](ObjectStore& s) { s.select(id); });
}

// Overwrites the store, so callers keep the old state first. It flags everything as changed
// instead of comparing.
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
    Kept kept = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back({store_, std::move(kept.name)});
    _switch_to(std::move(kept.state));
    return true;
}

bool Document::redo()
{
    if (redo_.empty() || depth_ > 0) return false;
    merge_key_.reset();
    Kept kept = std::move(redo_.back());
    redo_.pop_back();
    _push_undo({store_, std::move(kept.name)});
    _switch_to(std::move(kept.state));
    return true;
}

void Document::reset(ObjectStore store, std::filesystem::path path)
{
    undo_.clear();
    redo_.clear();
    merge_key_.reset();
    // Matches the emptied undo_, before the listener hears of the switch and may ask modified().
    clean_ = 0;
    path_ = std::move(path);
    _switch_to(std::move(store));
}

void Document::mark_saved(std::filesystem::path path)
{
    path_ = std::move(path);
    clean_ = undo_.size();
    // Otherwise the next command with the same key would join the saved step, leaving the depth
    // and so modified() unchanged.
    merge_key_.reset();
}

}  // namespace lumeva
