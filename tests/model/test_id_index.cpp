// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/id_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace lumeva;

// Checks which ids have a compact number, namely exactly eight lower-case hexadecimal digits, and
// then that the index answers as a std::map does. The second test applies the same random
// operations to both and compares results along the way.
TEST(IdIndex, OnlyEditorIdsAreNumbers)
{
    EXPECT_EQ(IdIndex::compact("00000000"), 0u);
    EXPECT_EQ(IdIndex::compact("ffffffff"), 0xFFFFFFFFu);
    EXPECT_EQ(IdIndex::compact("0a1b2c3d"), 0x0A1B2C3Du);
    for (const char* other : {"", "a", "0a1b2c3", "0a1b2c3d4", "0A1B2C3D", "0a1b2c3g", "0a1b 2c3", "-0a1b2c3"})
        EXPECT_FALSE(IdIndex::compact(other)) << other;
}

TEST(IdIndex, AgreesWithAMapThroughAddsMovesAndErasures)
{
    // Ids from a small range, so that probes run into each other and erasing has
    // runs to mend; upper-case and short ids go to the other map.
    std::mt19937 rng(11);
    // The generator has a fixed seed, so a failure comes back at the same step.
    const auto some_id = [&] {
        char buf[16];
        const unsigned v = rng() % 3000;
        switch (rng() % 6) {
        // Without letters among its digits, such an id is compact after all: v = 1 gives
        // "00001003".
        case 0: std::snprintf(buf, sizeof buf, "%08X", v * 4099u); break;
        case 1: std::snprintf(buf, sizeof buf, "x%u", v); break;
        // The shifted form differs only in its upper 12 bits: v = 1 gives "00100000".
        default: std::snprintf(buf, sizeof buf, "%08x", rng() % 2 ? v : v << 20); break;
        }
        return std::string(buf);
    };
    IdIndex index;
    std::map<std::string, std::size_t> expected;
    for (int step = 0; step < 60000; ++step) {
        const std::string id = some_id();
        const std::size_t position = rng() % 100000;
        switch (rng() % 4) {
        // Adding an id already present must return false and keep its position.
        case 0: EXPECT_EQ(index.add(id, position), expected.emplace(id, position).second) << id; break;
        case 1: index.set(id, position), expected[id] = position; break;
        case 2: index.erase(id), expected.erase(id); break;
        default: {
            const auto it = expected.find(id);
            ASSERT_EQ(index.find(id), it == expected.end() ? std::nullopt : std::optional<std::size_t>(it->second)) << id;
        }
        }
        if (step % 20000 == 19999) {
            for (const auto& [key, at] : expected) ASSERT_EQ(index.find(key), at) << key;
            ASSERT_EQ(index.size(), expected.size());
        }
    }
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    // The map was not cleared, so this id was in the index before.
    EXPECT_FALSE(index.find(expected.begin()->first));
}
