#include "model/errors.h"
#include "model/json_reader.h"
#include "model/layout_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumeva;

namespace {

std::string read_error(std::string_view text)
{
    try {
        read_json_text(text);
    } catch (const LumevaError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text.substr(0, 40);
    return {};
}

std::string nested_arrays(int depth, std::string_view inner = "")
{
    return std::string(static_cast<std::size_t>(depth), '[') + std::string(inner) +
           std::string(static_cast<std::size_t>(depth), ']');
}

}  // namespace

TEST(JsonReader, NumbersBeyondTheRealRangeReadAsInfinities)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers around the overflowing ones keep their own values, and strings that
    // look like numbers are left alone.
    const Json v = read_json_text(R"([1, 1e400, 2, -1E+999, 3.5, "1e400", {"k": 2e928}, 1e-400, 1.7976931348623157e308])");
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[1].get<double>(), inf);
    EXPECT_EQ(v[2], 2);
    EXPECT_EQ(v[3].get<double>(), -inf);
    EXPECT_EQ(v[4], 3.5);
    EXPECT_EQ(v[5], "1e400");
    EXPECT_EQ(v[6]["k"].get<double>(), inf);
    EXPECT_EQ(v[7].get<double>(), 0.0);
    EXPECT_EQ(v[8].get<double>(), std::numeric_limits<double>::max());
    // 400 digits without an exponent are beyond the range too.
    EXPECT_EQ(read_json_text("[" + std::string(400, '9') + "]")[0].get<double>(), inf);

    // An error after such a number is reported at its own place in the file.
    EXPECT_EQ(read_error("{\"a\": 1e400,\n  \"b\": ]}"), "Kein gültiges JSON (Fehler in Zeile 2, Spalte 8)");
    EXPECT_EQ(read_error("[1e400"), "Kein gültiges JSON: die Datei endet vorzeitig");
}

TEST(JsonReader, LayoutFieldsWithAnOverflowingNumberTakeTheirDefaults)
{
    const auto doc = parse_layout_document(R"({"format": "lumeva-layout", "display": {"width": 1e400},
        "objects": [{"type": "rect", "x": 1e400, "y": -1e400, "width": 1e400, "stroke_width": 2e928, "rotation": 1e999}]})");
    EXPECT_EQ(doc.display_width, 296);
    ASSERT_EQ(doc.entries.size(), 1u);
    const LayoutObject& o = doc.entries[0].object;
    // Present but unreadable: 0, then each field's lower limit.
    EXPECT_EQ(o.x, 0);
    EXPECT_EQ(o.y, 0);
    EXPECT_EQ(o.width, 1);
    EXPECT_EQ(o.height, 50);
    EXPECT_EQ(o.stroke_width, 0);
    EXPECT_EQ(o.rotation, 0);
}

TEST(JsonReader, DuplicateKeysKeepTheirFirstPlaceAndLastValue)
{
    // Small objects and large ones (which index their keys) behave alike.
    for (int extra : {0, 40}) {
        std::string text = R"({"a": 1, "b": 2)";
        for (int i = 0; i < extra; ++i) text += ", \"k" + std::to_string(i) + "\": " + std::to_string(i);
        text += R"(, "a": {"x": [3]}, "b": null})";
        const Json v = read_json_text(text);
        ASSERT_EQ(v.size(), static_cast<std::size_t>(2 + extra));
        EXPECT_EQ(v.begin().key(), "a");
        EXPECT_EQ(v["a"], Json({{"x", {3}}}));
        EXPECT_TRUE(v["b"].is_null());
        if (extra) {
            EXPECT_EQ(v["k39"], 39);
        }
    }
}

TEST(JsonReader, RefusesDeepNestingAndTooManyValues)
{
    EXPECT_EQ(read_json_text(nested_arrays(201)).dump().size(), 402u);
    EXPECT_EQ(read_json_text(nested_arrays(200, "7")).dump().size(), 401u);
    const std::string deep = "Kein gültiges Layout: die Daten sind zu tief verschachtelt";
    EXPECT_EQ(read_error(nested_arrays(202)), deep);
    EXPECT_EQ(read_error(nested_arrays(201, "7")), deep);
    EXPECT_EQ(read_error(nested_arrays(100'000)), deep);

    // The outer array and its elements are the values; keys do not count.
    auto zeros = [](long n) {
        std::string text = "[0";
        for (long i = 1; i < n; ++i) text += ",0";
        return text + "]";
    };
    EXPECT_EQ(read_json_text(zeros(MAX_JSON_VALUES - 1)).size(), static_cast<std::size_t>(MAX_JSON_VALUES - 1));
    EXPECT_EQ(read_error(zeros(MAX_JSON_VALUES)), "Kein gültiges Layout: die Datei enthält zu viele Werte");
    EXPECT_EQ(read_json_text(R"({"a": 1, "b": {"c": 2}})").size(), 2u);
}

TEST(JsonReader, KeepsTheSyntaxRules)
{
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF{}", "Kein gültiges JSON: die Datei beginnt mit einer UTF-8-Byte-Order-Mark"},
        {"", "Kein gültiges JSON: die Datei endet vorzeitig"},
        {"{\"a\": 1} x", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 10)"},
        {"{\"a\": 01}", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 8)"},
        {"[1.]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"[-]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 3)"},
        {"[NaN]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 2)"},
        {"[\"ä\xFF\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        // Numbers beyond the range where the grammar has no place for them: the
        // same errors at the same places as for any other number.
        {"{\"a\": \"b\" 1e400}", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 15)"},
        {"[1e400 2]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 8)"},
        {"[0.-1e400]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"[--1e400]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 3)"},
        {"[nul1e400]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 5)"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text;
}
