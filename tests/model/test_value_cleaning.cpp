// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_object.h"
#include "model/value_cleaning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumeva;

// Checks how loosely typed JSON values become bounded integers, angles and truth values, and what
// form new ids have. Input that is no usable number yields the caller's default or, for an angle,
// 0. Finite numbers of absurd size are kept instead: clamped to a limit as integers, reduced to
// their remainder as angles.
TEST(RoundInt, ReadsNumbersBooleansAndNumericTextTiesToEven)
{
    // A default of 7 tells refused input from a value read as 0. "1e-999" underflows to 0 and
    // still counts as a number, while "1e999" overflows to infinity and gives the default. Ties go
    // to the even neighbour: 12.5 becomes 12, 13.5 becomes 14.
    struct Case { Json value; int def; int expected; };
    const Case cases[] = {
        {"12.5", 0, 12}, {"13.5", 0, 14}, {"-0.5", 0, 0}, {"-1.5", 0, -2},
        {2.5, 0, 2}, {3.5, 0, 4}, {"  42  ", 0, 42}, {"\t42\n", 0, 42}, {"1e2", 0, 100},
        {".5", 0, 0}, {"1.5", 0, 2}, {"-3", 0, -3}, {"+7", 0, 7}, {"5.", 0, 5}, {"2E1", 0, 20},
        {true, 0, 1}, {false, 9, 0}, {17, 0, 17}, {-17, 0, -17},
        {"abc", 0, 0}, {"abc", 7, 7}, {nullptr, 7, 7}, {"", 7, 7}, {"nan", 7, 7}, {"inf", 7, 7},
        {"Infinity", 7, 7}, {"1e999", 7, 7}, {"0x10", 7, 7}, {"1_000", 7, 7}, {"1e", 7, 7},
        {"e5", 7, 7}, {".", 7, 7}, {Json::array({1}), 7, 7}, {Json::object(), 7, 7},
        {"1e-999", 7, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(_round_int(c.value, c.def), c.expected) << c.value.dump();
    EXPECT_EQ(_round_int(Json(std::numeric_limits<double>::quiet_NaN()), 7), 7);
    EXPECT_EQ(_round_int(Json(std::numeric_limits<double>::infinity()), 7), 7);
}

TEST(RoundInt, AbsurdMagnitudesAreClampedNotOverflowed)
{
    EXPECT_EQ(_round_int(Json(1e308)), NUMBER_LIMIT);
    EXPECT_EQ(_round_int(Json(-1e308)), -NUMBER_LIMIT);
    // Thirty digits are far beyond any integer type but still finite as a double, so the text is
    // clamped and does not fall back to the default.
    EXPECT_EQ(_round_int(Json("123456789012345678901234567890")), NUMBER_LIMIT);
    // A plain conversion to a signed type could turn this value into -1; it has to end at the
    // upper limit.
    EXPECT_EQ(_round_int(Json(std::numeric_limits<std::uint64_t>::max())), NUMBER_LIMIT);
    EXPECT_EQ(_round_int(std::optional<double>(-4e20)), -NUMBER_LIMIT);
}

TEST(RoundRotation, ReducesIntoZeroTo359)
{
    // The result has to stay below 360 after rounding as well: 359.5 ties to the even 360, which
    // wraps to 0. Negative angles come out positive, so -90 gives 270.
    struct Case { Json value; int expected; };
    const Case cases[] = {
        {-90, 270}, {450, 90}, {359.5, 0}, {1.5, 2}, {0.5, 0}, {-1, 359}, {360, 0}, {725, 5},
        {"abc", 0}, {nullptr, 0}, {"-90", 270}, {1e308, 296}, {-720.4, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(_round_rotation(c.value), c.expected) << c.value.dump();
    // Huge angles keep their true remainder: 1e15 is a multiple of 360 plus 280.
    EXPECT_EQ(_round_rotation(Json(1e15)), 280);
}

TEST(Truthiness, FollowsJsonRules)
{
    for (const Json& v : {Json(false), Json(), Json(0), Json(0.0), Json(""), Json::array(), Json::object()})
        EXPECT_FALSE(json_truthy(v)) << v.dump();
    // Text counts by being non-empty, whatever it says, so "false" and "0" are true. An array
    // holding only 0 is true for the same reason.
    for (const Json& v : {Json(true), Json(1), Json(-0.5), Json("false"), Json("0"), Json::array({0}), Json::object({{"a", 0}})})
        EXPECT_TRUE(json_truthy(v)) << v.dump();
}

TEST(NewId, IsEightLowerCaseHexDigits)
{
    // Several ids are drawn because a fault such as a dropped leading zero would show only in some
    // of them.
    for (int i = 0; i < 50; ++i) {
        const std::string id = new_id();
        ASSERT_EQ(id.size(), 8u);
        for (char c : id) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) << id;
    }
}
