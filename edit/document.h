// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "edit/change_report.h"
#include "model/object_store.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// The open layout as the editor works on it: the store with its selection, the
// file it belongs to, whether it has unsaved changes, and the undo history.
//
// Every change runs as a command through apply(). A command that changes the
// records or their order is one undo step (the store as it was before), under
// the name the history shows for it; a command that only selects is none. Commands with the same merge key follow
// each other into one step until end_merge() or a command with another key (a
// whole drag, the typing into one text box). The oldest steps beyond
// MAX_UNDO_STEPS are dropped. A command that throws leaves the
// store as it was and no step. After each command the listener hears once what
// changed; a listener that throws does not undo the change.
class Document {
public:
    using Listener = std::function<void(const ChangeReport&)>;
    static constexpr std::size_t MAX_UNDO_STEPS = 500;

    Document() = default;
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    // The store, for reading. Changes go through apply().
    const ObjectStore& store() const { return store_; }
    // The store itself, writable without a step: only the window's own reading
    // alias of it still uses this.
    ObjectStore& raw_store() { return store_; }

    void set_listener(Listener listener) { listener_ = std::move(listener); }

    // Runs edit as one command (inside another command it is part of that one).
    // Returns whether the command changed anything (and so was reported).
    // A step joined by later commands keeps the name of its first one.
    bool apply(const std::function<void(ObjectStore&)>& edit, std::string_view merge_key = {},
               std::string_view step_name = {});
    // The next command starts a new step even when its merge key is the same.
    void end_merge() { merge_key_.reset(); }

    // Selects the id (none when it names no record); no undo step.
    void select(const std::optional<std::string>& id);

    bool can_undo() const { return !undo_.empty(); }
    bool can_redo() const { return !redo_.empty(); }
    // Each returns whether there was a step; the store takes the step's state,
    // selection included.
    bool undo();
    bool redo();
    // The names of the steps undo() and redo() would take back or do again
    // (empty when there is none, or it has no name).
    std::string undo_name() const { return undo_.empty() ? std::string() : undo_.back().name; }
    std::string redo_name() const { return redo_.empty() ? std::string() : redo_.back().name; }

    // A fresh document: the store (a complete layout), its file, no history,
    // nothing unsaved.
    void reset(ObjectStore store, std::filesystem::path path = {});
    // The layout was just written to path: the current state is the saved one.
    void mark_saved(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }
    bool modified() const { return !clean_ || *clean_ != undo_.size(); }

private:
    // A state of the store kept for undo or redo, and the name of the step that
    // leads away from it.
    struct Kept {
        ObjectStore state;
        std::string name;
    };
    void _switch_to(ObjectStore state);
    void _report(const ChangeReport& report);
    void _push_undo(Kept kept);

    ObjectStore store_;
    std::filesystem::path path_;
    // The states before each step, oldest first. A state is a copy of the store,
    // which shares every picture's bytes with the live records.
    std::vector<Kept> undo_;
    std::vector<Kept> redo_;
    std::optional<std::string> merge_key_;  // the key of the step the next command may join
    std::optional<std::size_t> clean_ = 0;  // the undo depth of the saved state; none when lost
    int depth_ = 0;                         // nesting of apply()
    Listener listener_;
};

}  // namespace lumeva
