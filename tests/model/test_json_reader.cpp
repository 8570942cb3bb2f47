// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/errors.h"
#include "model/json_reader.h"
#include "model/layout_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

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

// Equal values of equal types all through: a whole number read as unsigned
// differs from the same number read as signed.
void expect_same_json(const Json& a, const Json& b, const std::string& where)
{
    ASSERT_EQ(a.type(), b.type()) << where;
    ASSERT_EQ(a.dump(), b.dump()) << where;
    if (a.is_structured()) {
        auto ia = a.items().begin();
        auto ib = b.items().begin();
        for (; ia != a.items().end(); ++ia, ++ib) {
            ASSERT_EQ(ia.key(), ib.key()) << where;
            expect_same_json(ia.value(), ib.value(), where + "/" + ia.key());
        }
    }
}

// The reader and the library's reader alone give the same document or the same message.
void expect_read_as_library(std::string_view text)
{
    std::optional<Json> fast, reference;
    std::string fast_error, reference_error;
    try { fast = read_json_text(text); } catch (const LumevaError& e) { fast_error = e.what(); }
    try { reference = _read_json_text_stepwise(text); } catch (const LumevaError& e) { reference_error = e.what(); }
    const std::string shown(text.substr(0, 60));
    ASSERT_EQ(fast_error, reference_error) << shown;
    ASSERT_EQ(fast.has_value(), reference.has_value()) << shown;
    if (fast) expect_same_json(*fast, *reference, shown);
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
    ASSERT_EQ(doc.objects.size(), 1u);
    const LayoutObject& o = doc.objects[0];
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
        // Positions count lines and characters, not bytes.
        {"{\n  \"a\": tru\n}", "Kein gültiges JSON (Fehler in Zeile 2, Spalte 11)"},
        {"{\n\t\"ä\": [1,\n  2,, 3]}", "Kein gültiges JSON (Fehler in Zeile 3, Spalte 5)"},
        // Escapes of unpaired surrogates, bad escapes and raw control characters.
        {"[\"\\uDC00\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 8)"},
        {"[\"\\uD800\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 9)"},
        {"[\"\\uD800\\u0041\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 14)"},
        {"[\"\\x\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"[\"\\u12G4\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 7)"},
        {"[\"\x01\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 3)"},
        {"[\"a\tb\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {std::string_view("[\"a\0b\"]", 7), "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        // UTF-8 that is overlong, a surrogate or beyond U+10FFFF.
        {"[\"\xC0\xAF\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 3)"},
        {"[\"\xED\xA0\x80\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"[\"\xF4\x90\x80\x80\"]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        // A NUL byte ends the text; what stands before it must be complete.
        {std::string_view("[1\0]", 4), "Kein gültiges JSON (Fehler in Zeile 1, Spalte 3)"},
        // Trailing commas, missing separators, text after the document.
        {"[1,]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"{\"a\":1,}", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 8)"},
        {"[true false]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 11)"},
        {"{1: 2}", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 2)"},
        {"[1] [2]", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 5)"},
        {"{} }", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 4)"},
        {"\f{}", "Kein gültiges JSON (Fehler in Zeile 1, Spalte 1)"},
        {"\"abc", "Kein gültiges JSON: die Datei endet vorzeitig"},
    };
    for (const auto& c : cases) EXPECT_EQ(read_error(c.text), c.message) << c.text;
}

TEST(JsonReader, ReadsEveryTextAsTheLibraryReaderAlone)
{
    const std::string_view cases[] = {
        // Numbers: signed, unsigned, beyond 64 bits, real, negative zero, tiny, huge.
        "[0, -0, 5, -5, 9223372036854775807, 9223372036854775808, 18446744073709551615, 18446744073709551616]",
        "[-9223372036854775808, -9223372036854775809, 123456789012345678901234567890, -0.0, 0e0, 1E+2, 1e-2]",
        "[0.1, 1e-400, 4.9e-324, 2.2250738585072014e-308, 1.7976931348623157e308, 1.00000000000000000001]",
        "[1e400, -1e400, 2e308, 1.7976931348623159e308]", " 7 ", "\"x\"", "true", "null", "{}", "[]",
        // Texts: escapes, pairs of surrogates, raw UTF-8, keys that repeat.
        R"(["\u00e4\u20ac", "\ud83d\ude00", "\u0000", "\/\b\f\n\r\t\"\\", "ä€😀", ""])",
        R"(["\uDC00", "\uD800", "\uD800\uD800", "\uDBFF\uDFFF"])", R"({"\uDC00": 1})",
        R"({"a": 1, "b": 2, "a": [3], "": {"": null, "": false}})",
        R"({"format": "lumeva-layout", "objects": [{"type": "text", "x": "12", "fontSize": 9.5}]})",
        // Texts the library ends early at a NUL byte, and refused ones.
        std::string_view("{}\0garbage", 10), std::string_view("{\"a\":1}\0", 8), std::string_view("[\"\0\"]", 5),
        "", "  ", "[", "{\"a\"", "[1,]", "[01]", "[1.]", "[.5]", "[+1]", "[1e]", "[0x10]", "[Infinity]", "[\"\xFF\"]",
        "\xEF\xBB\xBF[]", "[\"a\"\"b\"]", "{\"a\" 1}",
    };
    for (const auto text : cases) expect_read_as_library(text);

    // Nesting around the depth limit, objects with many keys, repeated keys among them.
    expect_read_as_library(nested_arrays(200, "1"));
    expect_read_as_library(nested_arrays(201, "1"));
    expect_read_as_library(nested_arrays(2000));
    std::string keys = "{";
    for (int i = 0; i < 300; ++i) keys += "\"k" + std::to_string(i % 97) + "\": " + std::to_string(i) + ",";
    expect_read_as_library(keys + "\"last\": {\"k1\": [1, 2.5, \"3\"]}}");
    // A picture-sized text with escapes at its ends.
    expect_read_as_library("{\"image_base64\": \"\\u0041" + std::string(1 << 20, 'Q') + "\\n\"}");
}

TEST(JsonReader, TextsFullOfSeparatorsInsideStringsStillRead)
{
    // More commas than a document within the value limit can hold outside strings.
    const std::string commas(2 * static_cast<std::size_t>(MAX_JSON_VALUES) + 1, ',');
    const Json v = read_json_text("[\"" + commas + "\"]");
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].get_ref<const std::string&>().size(), commas.size());
}
