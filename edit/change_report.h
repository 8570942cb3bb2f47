// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/object_store.h"

#include <string>
#include <vector>

namespace lumeva {

// What one change of the document touched, reported once after it.
struct ChangeReport {
    bool layout = false;                // the whole layout was replaced (new, load, undo, redo)
    bool order = false;                 // the object order changed
    bool selection = false;             // the selection (or its primary) changed
    std::vector<std::string> objects;   // ids of records added, removed or changed

    bool any() const { return layout || order || selection || !objects.empty(); }
    bool touches(const std::string& id) const;
};

// What differs between two states of a store.
ChangeReport compare_stores(const ObjectStore& before, const ObjectStore& after);

}  // namespace lumeva
