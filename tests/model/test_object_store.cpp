// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/object_store.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace lumeva;

namespace {
LayoutObject rect(const std::string& id)
{
    LayoutObject o;
    o.id = id;
    o.type = ObjectKind::rect;
    return o;
}
}  // namespace

TEST(ObjectStore, KeepsOrderSelectionAndLookupConsistent)
{
    ObjectStore s;
    EXPECT_EQ(s.get_object(std::nullopt), nullptr);
    s.add_front(rect("a"));
    s.add_front(rect("b"));
    s.add_in_front_of(rect("c"), "a");  // a duplicate enters directly in front of its source
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(s.objects().back().id, "c");

    s.select("a");
    EXPECT_EQ(s.selected()->id, "a");
    s.select("nope");
    EXPECT_FALSE(s.selected_object_id());

    s.select("c");
    EXPECT_TRUE(s.remove("c"));
    EXPECT_FALSE(s.selected_object_id());
    EXPECT_EQ(s.get_object(std::string("c")), nullptr);
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(s.remove("c"));
}

TEST(ObjectStore, SelectionOfSeveralKeepsThePrimaryLast)
{
    using Ids = std::vector<std::string>;
    ObjectStore s;
    for (const char* id : {"a", "b", "c", "d"}) s.add_front(rect(id));

    s.select_all_of({"b", "nope", "a", "b"});  // unknown ids and repeats are left out
    EXPECT_EQ(s.selection(), (Ids{"b", "a"}));
    EXPECT_EQ(s.selected_object_id(), "a");

    s.toggle_selected("c");  // added: the new primary
    EXPECT_EQ(s.selection(), (Ids{"b", "a", "c"}));
    EXPECT_EQ(s.selected()->id, "c");
    s.toggle_selected("c");  // taken out: the one before it is the primary again
    EXPECT_EQ(s.selected_object_id(), "a");
    s.toggle_selected("nope");
    EXPECT_EQ(s.selection(), (Ids{"b", "a"}));
    EXPECT_TRUE(s.is_selected("b"));
    EXPECT_FALSE(s.is_selected("d"));

    // A removed record leaves the selection; the primary follows.
    s.remove("a");
    EXPECT_EQ(s.selection(), (Ids{"b"}));
    EXPECT_EQ(s.selected_object_id(), "b");
    s.toggle_selected("b");
    EXPECT_TRUE(s.selection().empty());
    EXPECT_FALSE(s.selected_object_id());

    // A single select replaces the whole selection.
    s.select_all_of({"b", "c", "d"});
    s.select("d");
    EXPECT_EQ(s.selection(), (Ids{"d"}));
    s.select(std::nullopt);
    EXPECT_TRUE(s.selection().empty());
}

TEST(ObjectStore, RefusesDuplicateIdsAndForeignOrders)
{
    ObjectStore s;
    const std::string first = s.add_front(rect("same"));
    const std::string second = s.add_front(rect("same"));
    EXPECT_NE(first, second);
    EXPECT_EQ(s.object_order().size(), 2u);

    EXPECT_FALSE(s.set_object_order({first}));
    EXPECT_FALSE(s.set_object_order({first, "other"}));
    EXPECT_TRUE(s.set_object_order({first, second}));
    EXPECT_EQ(s.object_order().front(), first);
}

namespace {
// Every record is found at its own place, and the order names each record once.
void expect_consistent(const ObjectStore& s)
{
    ASSERT_EQ(s.object_order().size(), s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const std::string& id = s.objects()[i].id;
        EXPECT_EQ(s.record_index(id), i) << id;
        EXPECT_EQ(s.get_object(id), &s.objects()[i]) << id;
    }
    std::vector<bool> seen(s.size(), false);
    for (const auto& id : s.object_order()) {
        const auto at = s.record_index(id);
        ASSERT_TRUE(at) << id;
        EXPECT_FALSE(seen[*at]) << id;
        seen[*at] = true;
    }
}
}  // namespace

TEST(ObjectStore, IndexFollowsEveryChange)
{
    ObjectStore s;
    s.add_all_front({rect("a"), rect("b"), rect("a"), rect("")});
    ASSERT_EQ(s.size(), 4u);
    const std::string a2 = s.objects()[2].id;
    const std::string fresh = s.objects()[3].id;
    EXPECT_NE(a2, "a");
    EXPECT_FALSE(fresh.empty());
    // As add_front one by one: the last record is front-most.
    EXPECT_EQ(s.object_order(), (std::vector<std::string>{fresh, a2, "b", "a"}));
    expect_consistent(s);

    // Further records go in front of those already there, ids still unique.
    s.add_all_front({rect("b"), rect("c")});
    EXPECT_EQ(s.object_order()[0], "c");
    EXPECT_EQ(s.object_order()[2], fresh);
    EXPECT_NE(s.objects()[4].id, "b");
    expect_consistent(s);

    // Removing from the middle moves the later records' places.
    EXPECT_TRUE(s.remove("b"));
    EXPECT_FALSE(s.record_index("b"));
    expect_consistent(s);
    s.add_front(rect("b"));  // a removed id is free again
    EXPECT_EQ(s.objects().back().id, "b");
    expect_consistent(s);

    s.send_to_back("c");
    s.move_forward("a");
    expect_consistent(s);
    auto order = s.object_order();
    order[1] = order[0];
    EXPECT_FALSE(s.set_object_order(order));  // one id twice, another missing
    order = s.object_order();
    std::reverse(order.begin(), order.end());
    EXPECT_TRUE(s.set_object_order(order));
    expect_consistent(s);

    // A copy has an index of its own.
    ObjectStore copy = s;
    copy.remove("a");
    EXPECT_TRUE(s.get_object(std::string("a")));
    expect_consistent(copy);
    expect_consistent(s);

    s.clear();
    EXPECT_FALSE(s.record_index("c"));
    s.add_front(rect("c"));
    expect_consistent(s);
}
