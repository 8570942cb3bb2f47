#pragma once

#include "edit/change_report.h"
#include "model/object_store.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lumeva {

// A state of the store as the undo history keeps it. The base64 text of a
// picture (megabytes for a large photo) is not in its store but held once for
// every state that has the same picture.
struct KeptState {
    ObjectStore store;  // pictures without their base64 text
    std::vector<std::pair<std::string, std::shared_ptr<const std::string>>> picture_texts;  // by record id
};

// Takes and gives back kept states. Taking one copies the records but no
// picture text already held for an earlier state.
class StateKeeper {
public:
    KeptState keep(ObjectStore& live);
    ObjectStore restore(const KeptState& state) const;
    // What differs between the kept state and the live store.
    ChangeReport changes(const KeptState& before, ObjectStore& live) const;

private:
    std::shared_ptr<const std::string> _shared_text(const void* picture, const std::string& text);

    // One text per picture (the shared bytes it belongs to); a state holds it.
    std::map<const void*, std::weak_ptr<const std::string>> texts_;
};

}  // namespace lumeva
