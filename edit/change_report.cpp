// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/change_report.h"

#include <algorithm>
#include <map>
#include <string_view>

namespace lumeva {

bool ChangeReport::touches(const std::string& id) const
{
    // A replaced layout counts as touching every id, whether or not objects lists it.
    return layout || std::find(objects.begin(), objects.end(), id) != objects.end();
}

// The map holds views and pointers into before, so nothing is copied until an id is reported. With
// A and B before, and a changed B and a new C after, objects becomes B, C, A. The layout flag
// stays false here.
ChangeReport compare_stores(const ObjectStore& before, const ObjectStore& after)
{
    ChangeReport report;
    report.order = before.object_order() != after.object_order();
    report.selection = before.selection() != after.selection();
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
    // Matched records were erased above, so those left are the removed ones.
    for (const auto& [id, record] : old_records) report.objects.emplace_back(id);
    return report;
}

}  // namespace lumeva
