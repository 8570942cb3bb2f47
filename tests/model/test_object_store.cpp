#include "model/object_store.h"

#include <gtest/gtest.h>

using namespace lumeva;

namespace {
LayoutObject rect(const std::string& id)
{
    LayoutObject o;
    o.id = id;
    o.type = "rect";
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
