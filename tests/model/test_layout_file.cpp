// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base64.h"
#include "model/errors.h"
#include "model/json_reader.h"
#include "model/layout_file.h"
#include "model/value_cleaning.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

using namespace lumeva;

namespace {

// One entry read through a whole document of 296 × 128.
LayoutObject read_one(const Json& entry)
{
    // Without a "display" member nothing is rescaled, so tests see the cleaned values directly.
    // Going through dump() makes the entry pass the text reader as a file's content would.
    Json doc = {{"format", "lumeva-layout"}, {"objects", Json::array({entry})}};
    const LayoutDocument d = parse_layout_document(doc.dump());
    EXPECT_EQ(d.entries.size(), 1u);
    // at() throws when the entry was dropped, so the calling test fails instead of reading past
    // the end of the list.
    return d.entries.at(0).object;
}

// Returns the message of the LumevaError that reading must raise. If reading succeeds, it records
// a failure and returns an empty string, which lets the calling test go on to its remaining
// checks. Exceptions of other types are not caught and fail the test.
std::string expect_load_error(std::string_view text)
{
    try {
        parse_layout_document(text);
    } catch (const LumevaError& e) {
        return e.what();
    }
    ADD_FAILURE() << "no error for " << text.substr(0, 40);
    return {};
}

}  // namespace

TEST(LayoutFile, WritesTheDocumentExactlyInItsCleanForm)
{
    ObjectStore store;
    LayoutObject rect;
    rect.type = ObjectKind::rect;
    rect.x = 60; rect.y = 20; rect.width = 120; rect.height = 60; rect.rotation = 0.0;
    rect.fill = Colour::black; rect.stroke = Colour::transparent; rect.stroke_width = 2;
    LayoutObject bar;
    bar.type = ObjectKind::barcode;
    bar.x = 24; bar.y = 20; bar.width = 140; bar.height = 80; bar.rotation = 0.0;
    bar.content = "123456789012"; bar.barcode_type = BarcodeType::code128; bar.text_size = 19;
    bar.show_text = true; bar.background = Colour::white; bar.invert = false;
    store.add_front(rect);
    store.add_front(bar);  // front-most, so written last

    // The comparison is byte for byte, so it fixes the key order, the indent of two blanks and the
    // missing line break at the end. Rotation 0.0 is written as the whole number 0. Ids are not
    // written, nor are members that belong to other kinds, such as a text's font.
    const std::string expected = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {
    "width": 296,
    "height": 128
  },
  "objects": [
    {
      "type": "rect",
      "x": 60,
      "y": 20,
      "width": 120,
      "height": 60,
      "rotation": 0,
      "fill": "black",
      "stroke": "transparent",
      "stroke_width": 2
    },
    {
      "type": "barcode",
      "x": 24,
      "y": 20,
      "width": 140,
      "height": 80,
      "rotation": 0,
      "content": "123456789012",
      "barcode_type": "CODE128",
      "text_size": 19,
      "show_text": true,
      "background": "white",
      "invert": false
    }
  ]
})";
    EXPECT_EQ(layout_document_text(store), expected);
}

TEST(LayoutFile, WriterCleansValuesAndFillsDefaults)
{
    LayoutObject t;
    t.type = ObjectKind::text;
    t.text = "Grüße\nzwei";
    // Halves round to the even neighbour, so 2.5 becomes 2 and -3.5 becomes -4. The rotation is
    // brought into one turn: -90 + 360 = 270.
    t.x = 2.5; t.y = -3.5; t.rotation = -90.0;
    t.align = TextAlign::center;
    t.font_size = 0;
    t.line_spacing = -4;
    t.text_color = TextColour::white;
    const Json e = *object_to_schema(t);
    EXPECT_EQ(e["type"], "text");
    EXPECT_EQ(e["x"], 2);
    EXPECT_EQ(e["y"], -4);
    EXPECT_EQ(e["width"], 100);  // no measurer: the recorded size, with the writer's defaults
    EXPECT_EQ(e["height"], 50);
    EXPECT_EQ(e["rotation"], 270);
    EXPECT_EQ(e["font_family"], "sans");
    EXPECT_EQ(e["font_size"], 1);
    EXPECT_EQ(e["line_spacing"], 0);
    EXPECT_EQ(e["align"], "center");
    EXPECT_EQ(e["text_color"], "white");
    EXPECT_EQ(e["background"], "transparent");
    EXPECT_EQ(e["bold"], false);

    std::vector<std::string> keys;
    for (const auto& [k, v] : e.items()) keys.push_back(k);
    // Json keeps keys in the order they were added; a sorted map would begin with "align". Files
    // therefore have a stable layout. The keys for a text box, valign and fit are absent because
    // this text sets none of them.
    EXPECT_EQ(keys, (std::vector<std::string>{"type", "x", "y", "width", "height", "rotation", "text", "font_family",
                                              "font_size", "line_spacing", "bold", "italic", "underline", "strike",
                                              "align", "text_color", "background"}));

    // A measured text size wins; a failing measurement falls back to the record.
    const auto measured = object_to_schema(t, [](const LayoutObject&) { return std::optional<BaseSize>({37, 12}); });
    EXPECT_EQ((*measured)["width"], 37);
    EXPECT_EQ((*measured)["height"], 12);
    // The writer catches the measurer's error, so a text that cannot be measured does not stop a
    // save. As the record has no width of its own, the default 100 is written.
    const auto failing = object_to_schema(t, [](const LayoutObject&) -> std::optional<BaseSize> {
        throw LumevaError("kaputt");
    });
    EXPECT_EQ((*failing)["width"], 100);

    // Non-ASCII text is written as it is, not escaped.
    ObjectStore s;
    s.add_front(t);
    // The line break is searched as a backslash and an n, as JSON requires for control characters,
    // while ü and ß must appear as plain UTF-8 bytes.
    EXPECT_NE(layout_document_text(s).find("Grüße\\nzwei"), std::string::npos);
}

TEST(LayoutFile, ReaderRepairsValuesAndAcceptsAlternativeKeys)
{
    // The type word is trimmed and read without regard to case. A number may come as text: "12.5"
    // is read as 12.5 and then rounds to the even 12.
    auto o = read_one({{"type", " QR "}, {"x", "12.5"}, {"rotation", -90}, {"width", "abc"}});
    EXPECT_EQ(o.type, ObjectKind::qr);
    EXPECT_EQ(o.x, 12);
    EXPECT_EQ(o.rotation, 270);
    EXPECT_EQ(o.width, 1);  // present but unreadable: 0, then at least 1
    // An absent key gets the default of 50, unlike the unreadable width above, which ends at the
    // minimum of 1.
    EXPECT_EQ(o.height, 50);
    EXPECT_EQ(o.content, "https://");
    EXPECT_EQ(o.background, Colour::white);
    // The entry has no id, so the reader gives it a new one of eight characters.
    EXPECT_EQ(o.id.size(), 8u);

    o = read_one({{"type", "barcode"}, {"barcodeType", "ean13"}, {"show_text", "false"}, {"rotation", 725}});
    EXPECT_EQ(o.barcode_type, BarcodeType::ean13);
    EXPECT_EQ(o.show_text, true);  // a non-empty string is true
    // 725 is two full turns and 5 degrees.
    EXPECT_EQ(o.rotation, 5);
    EXPECT_EQ(o.content, "123456789012");
    EXPECT_EQ(o.text_size, 19);
    EXPECT_EQ(read_one({{"type", "barcode"}, {"show_text", 0}}).show_text, false);
    EXPECT_EQ(read_one({{"type", "barcode"}, {"barcode_type", "upc"}}).barcode_type, BarcodeType::code128);
    // The alternative name counts only when the snake_case key is absent, not when it is null.
    EXPECT_EQ(read_one({{"type", "barcode"}, {"barcode_type", nullptr}, {"barcodeType", "ean8"}}).barcode_type,
              BarcodeType::code128);

    // The German word "zentriert" is accepted for the alignment, and camelCase names stand in for
    // the snake_case keys. Font size is raised to at least 1 and line spacing to at least 0. A
    // number given as text content becomes its digits, and an unreadable rotation becomes 0.
    o = read_one({{"type", "text"}, {"align", "zentriert"}, {"font_size", 0}, {"line_spacing", -3},
                  {"fontFamily", "Serif"}, {"textColor", "white"}, {"text", 42}, {"rotation", "abc"}});
    EXPECT_EQ(o.align, TextAlign::center);
    EXPECT_EQ(o.font_size, 1);
    EXPECT_EQ(o.line_spacing, 0);
    EXPECT_EQ(o.font_family, FontFamily::serif);
    EXPECT_EQ(o.text_color, TextColour::white);
    EXPECT_EQ(o.text, "42");
    EXPECT_EQ(o.rotation, 0);
    EXPECT_EQ(o.font_size, 1);

    // With both names present, "fill" wins over "fillMode". The stroke has only its alternative
    // names, so those are used.
    o = read_one({{"type", "rect"}, {"fill", "white"}, {"fillMode", "black"}, {"strokeMode", "black"},
                  {"strokeWidth", 4.5}});
    EXPECT_EQ(o.fill, Colour::white);
    EXPECT_EQ(o.stroke, Colour::black);
    EXPECT_EQ(o.stroke_width, 4);

    // Flags follow the truth of the value and not its type: 1 is true, and an empty array is
    // false.
    o = read_one({{"type", "image"}, {"imageBase64", "TWFu"}, {"flipHorizontal", 1}, {"flip_v", Json::array()}});
    ASSERT_TRUE(o.image_bytes);
    EXPECT_EQ(*o.image_bytes, (std::vector<std::uint8_t>{'M', 'a', 'n'}));
    EXPECT_EQ(o.flip_h, true);
    EXPECT_EQ(o.flip_v, false);
    EXPECT_EQ(o.background, Colour::transparent);
}

TEST(LayoutFile, EveryKindCrossesTheFileBoundaryWithItsTypeWord)
{
    struct Case {
        const char* written;  // the type word as a file may hold it
        std::optional<ObjectKind> kind;
        const char* stored;   // the word written back
    };
    const Case cases[] = {
        {"text", ObjectKind::text, "text"},     {"image", ObjectKind::image, "image"},
        {"rect", ObjectKind::rect, "rect"},     {"qr", ObjectKind::qr, "qr"},
        {"barcode", ObjectKind::barcode, "barcode"},
        {" BarCode\\t", ObjectKind::barcode, "barcode"}, {"\\u00a0QR", ObjectKind::qr, "qr"},
        {"circle", std::nullopt, nullptr},      {"", std::nullopt, nullptr},
        {"texts", std::nullopt, nullptr},       {"rectangle", std::nullopt, nullptr},
        {"q r", std::nullopt, nullptr},         {"IMAGE2", std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        // The kind in question between two rectangles: an unknown word drops just its entry.
        const std::string text = std::string(R"({"format": "lumeva-layout", "objects": [{"type": "rect"}, {"type": ")") +
                                 c.written + R"("}, {"type": "rect"}]})";
        const LayoutDocument d = parse_layout_document(text);
        ASSERT_EQ(d.entries.size(), c.kind ? 3u : 2u);
        if (!c.kind) {
            // The index is the place in the file's array. The dropped entry had index 1, so the
            // second rectangle keeps 2 although it is now the second record.
            EXPECT_EQ(d.entries[1].index, 2u);
            continue;
        }
        const LayoutObject& o = d.entries[1].object;
        EXPECT_EQ(o.type, *c.kind);
        EXPECT_EQ((*object_to_schema(o))["type"], c.stored);
        // The two word functions must be inverse to each other, or a saved kind would read back as
        // another one.
        EXPECT_EQ(parse_kind_word(kind_word(*c.kind)), c.kind);
        // Written and read again, the object keeps its kind.
        ObjectStore store;
        store.add_front(o);
        const LayoutDocument again = parse_layout_document(layout_document_text(store));
        ASSERT_EQ(again.entries.size(), 1u);
        EXPECT_EQ(again.entries[0].object.type, *c.kind);
    }
}

TEST(LayoutFile, PictureTextIsDecodedWhenReadAndEncodedWhenWritten)
{
    struct Case {
        const char* name;
        Json text;  // null: no key
        std::vector<std::uint8_t> bytes;
        const char* unread;   // the text kept because it gave no bytes
        const char* written;  // the text saving writes
    };
    // Text that gives no bytes is the user's data: saving keeps it for them to mend.
    const Case cases[] = {
        {"canonical", "TWFu", {'M', 'a', 'n'}, nullptr, "TWFu"},
        {"line breaks and junk are skipped", "TW\nE=*", {'M', 'a'}, nullptr, "TWE="},
        {"wrong padding", "TWE", {}, "TWE", "TWE"},
        {"a letter beyond ASCII", "TWFu\u00e4", {}, "TWFu\u00e4", "TWFu\u00e4"},
        {"nothing of the alphabet", "!!", {}, "!!", "!!"},
        {"a number", 5, {}, "5", "5"},
        {"empty", "", {}, nullptr, ""},
        {"no key", nullptr, {}, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json entry = {{"type", "image"}};
        // A null in the table means leaving the key out, not writing a JSON null.
        if (!c.text.is_null()) entry["image_base64"] = c.text;
        const auto o = read_one(entry);
        // The pointer is set for an image even when nothing was decoded; it then points to an
        // empty list. The dereference on the next line depends on this.
        ASSERT_TRUE(o.image_bytes);
        EXPECT_EQ(*o.image_bytes, c.bytes);
        // The dash stands for no kept text, so both optional values can be compared as strings.
        // None of the kept texts in the table is a dash.
        EXPECT_EQ(o.image_text_unread ? *o.image_text_unread : "-", c.unread ? c.unread : "-");
        EXPECT_EQ((*object_to_schema(o))["image_base64"], c.written);
    }
}

TEST(LayoutFile, SkipsUnusableEntriesAndRemembersFileIndices)
{
    // The unknown version 9 does not prevent reading. Entries that are no objects, here 5 and
    // null, are skipped like the unknown type, yet each still counts for the indices.
    const char* text = R"({"format": "lumeva-layout", "version": 9, "objects": [
        {"type": "circle"}, 5, {"type": "rect"}, null, {"type": "text", "text": "a"}]})";
    const LayoutDocument d = parse_layout_document(text);
    ASSERT_EQ(d.entries.size(), 2u);
    EXPECT_EQ(d.entries[0].index, 2u);
    EXPECT_EQ(d.entries[1].index, 4u);

    // Loading puts the last entry in front and selects it.
    const ObjectStore s = store_from_document(d);
    EXPECT_EQ(s.selected()->type, ObjectKind::text);
    // object_order() runs from front to back, so its last id belongs to the object furthest
    // behind, the first usable entry of the file.
    EXPECT_EQ(s.get_object(s.object_order().back())->type, ObjectKind::rect);

    // An "objects" member that is no array gives an empty layout, not an error.
    EXPECT_TRUE(parse_layout_document(R"({"format": "lumeva-layout", "objects": {}})").entries.empty());
}

TEST(LayoutFile, RescalesFromOtherDisplaySizes)
{
    const Json entry = {{"type", "text"}, {"x", 5}, {"y", 7}, {"width", 10}, {"height", 3},
                        {"font_size", 33}, {"line_spacing", 5}};
    // The stored display is twice 296 × 128 in both directions, so every length here is multiplied
    // by 0.5 and then rounded.
    Json doc = {{"format", "lumeva-layout"}, {"display", {{"width", 592}, {"height", 256}}},
                {"objects", {entry, {{"type", "barcode"}, {"text_size", 19}}, {{"type", "rect"}, {"stroke_width", 7}}}}};
    const LayoutDocument d = parse_layout_document(doc.dump());
    const auto& t = d.entries[0].object;
    EXPECT_EQ(t.x, 2);  // 2.5 rounds to even
    EXPECT_EQ(t.y, 4);  // 3.5 rounds to even
    EXPECT_EQ(t.width, 5);
    // 3 × 0.5 = 1.5 rounds to the even 2.
    EXPECT_EQ(t.height, 2);
    // 16.5 goes down to 16, and the line spacing of 2.5 goes down to 2, as both are the even
    // neighbours.
    EXPECT_EQ(t.font_size, 16);
    EXPECT_EQ(t.line_spacing, 2);
    // Here the even neighbour is above: 9.5 becomes 10, and the stroke width of 3.5 becomes 4.
    EXPECT_EQ(d.entries[1].object.text_size, 10);
    EXPECT_EQ(d.entries[2].object.stroke_width, 4);

    // Sizes that cannot be used mean 296 × 128: nothing is rescaled.
    for (const Json& display : {Json(), Json("big"), Json({{"width", 0}, {"height", -5}}),
                                Json({{"width", "abc"}, {"height", 128}})}) {
        Json d2 = {{"format", "lumeva-layout"}, {"objects", {entry}}};
        if (!display.is_null()) d2["display"] = display;
        const auto o = parse_layout_document(d2.dump()).entries.at(0).object;
        EXPECT_EQ(o.x, 5) << display.dump();
        EXPECT_EQ(o.font_size, 33) << display.dump();
    }

    // A QR code from a display of another aspect ratio is stretched, not kept square.
    Json d3 = {{"format", "lumeva-layout"}, {"display", {{"width", 148}, {"height", 128}}},
               {"objects", {{{"type", "qr"}, {"width", 70}, {"height", 70}}}}};
    const auto q = parse_layout_document(d3.dump()).entries.at(0).object;
    EXPECT_EQ(q.width, 140);
    EXPECT_EQ(q.height, 70);
}

TEST(LayoutFile, EntriesReadAsTheyComeFollowTheWholeDocument)
{
    // The entries are made into records while the document is read, before the
    // members after them are known: these still decide about all of them.
    struct Case {
        const char* text;
        std::vector<std::pair<std::size_t, std::int64_t>> index_and_x;
    };
    // In the first case the display follows the objects and still halves them: 10 to 5 and 30 to
    // 15, with the number 3 skipped but counted. A repeated key takes its last value, so x is 6,
    // and a later "objects" that is no array discards the entries read before. A rectangle inside
    // a nested array is no entry of its own, and an x that is an array reads as 0.
    const Case cases[] = {
        {R"({"objects": [{"type": "rect", "x": 10}, 3, {"type": "qr", "x": 30}],
             "display": {"width": 592, "height": 256}, "format": "lumeva-layout"})",
         {{0, 5}, {2, 15}}},
        // A second "objects" member is the one that counts.
        {R"({"format": "lumeva-layout", "objects": [{"type": "rect", "x": 1}],
             "objects": [{"type": "rect", "x": 2}, {"type": "text", "x": 4, "x": 6}]})",
         {{0, 2}, {1, 6}}},
        {R"({"format": "lumeva-layout", "objects": [{"type": "rect", "x": 1}], "objects": {}})", {}},
        {R"({"format": "lumeva-layout", "objects": [[{"type": "rect"}], {"type": "rect", "x": [1]}]})", {{1, 0}}},
    };
    for (const Case& c : cases) {
        const LayoutDocument d = parse_layout_document(c.text);
        std::vector<std::pair<std::size_t, std::int64_t>> got;
        for (const LoadedEntry& e : d.entries) got.emplace_back(e.index, whole_value(e.object.x, -1));
        EXPECT_EQ(got, c.index_and_x) << c.text;
    }

    // A wrong format after the entries refuses the file; the value limit and the
    // depth count over all entries together.
    EXPECT_EQ(expect_load_error(R"({"objects": [{"type": "rect"}], "format": "other"})"), "Ungültiges Format");
    std::string many = R"({"format": "lumeva-layout", "objects": [)";
    const std::size_t per_entry = 1000;
    // The loop adds arrays until their zeros alone exceed MAX_JSON_VALUES. Each array holds just
    // 1000, so the limit is reached only if the count carries on from one entry to the next and
    // does not start again.
    for (std::size_t i = 0; i * per_entry <= static_cast<std::size_t>(MAX_JSON_VALUES); ++i) {
        many += i ? ",[" : "[";
        for (std::size_t k = 0; k < per_entry; ++k) many += k ? ",0" : "0";
        many += "]";
    }
    many += "]}";
    EXPECT_NE(expect_load_error(many).find("zu viele Werte"), std::string::npos);
    // An entry's innermost array at the depth limit reads, one deeper is refused,
    // as the library reader alone has it.
    const auto nested = [](int arrays) {
        return R"({"format": "lumeva-layout", "objects": [{"type": "rect"}, )" + std::string(arrays, '[') +
               std::string(arrays, ']') + "]}";
    };
    // The nested arrays are valid JSON but no layout object, so only the rectangle becomes an
    // entry. Each depth is also given to the plain JSON reader, because both readers must draw the
    // limit at the same place.
    EXPECT_EQ(parse_layout_document(nested(MAX_JSON_DEPTH - 1)).entries.size(), 1u);
    EXPECT_NO_THROW(_read_json_text_stepwise(nested(MAX_JSON_DEPTH - 1)));
    EXPECT_NE(expect_load_error(nested(MAX_JSON_DEPTH)).find("verschachtelt"), std::string::npos);
    EXPECT_THROW(_read_json_text_stepwise(nested(MAX_JSON_DEPTH)), LumevaError);
}

TEST(LayoutFile, RefusesWhatIsNoLayoutWithAGermanMessage)
{
    // A wrong, a missing and a non-text format all give the same message.
    EXPECT_EQ(expect_load_error(R"({"format": "other", "objects": []})"), "Ungültiges Format");
    EXPECT_EQ(expect_load_error(R"({"objects": []})"), "Ungültiges Format");
    EXPECT_EQ(expect_load_error(R"({"format": 1})"), "Ungültiges Format");
    EXPECT_NE(expect_load_error("\xEF\xBB\xBF{\"format\": \"lumeva-layout\"}").find("Byte-Order-Mark"), std::string::npos);
    // The faulty second comma stands after the line break, so the message must count lines and
    // name the second.
    EXPECT_NE(expect_load_error("{\"format\": \n  \"lumeva-layout\",, }").find("Zeile 2"), std::string::npos);
    EXPECT_NE(expect_load_error("[1, 2]").find("JSON-Objekt"), std::string::npos);
    EXPECT_NE(expect_load_error("").find("JSON"), std::string::npos);
    // NaN is no JSON value, so the file is refused while it is parsed, before its format is
    // judged.
    EXPECT_NE(expect_load_error("{\"format\": NaN}").find("JSON"), std::string::npos);
}

TEST(LayoutFile, HostileDocumentsFailFastOrDrawNothing)
{
    // Ten thousand nested arrays: refused, without deep recursion.
    const std::string deep = R"({"format": "lumeva-layout", "objects": )" + std::string(10000, '[') +
                             std::string(10000, ']') + "}";
    EXPECT_NE(expect_load_error(deep).find("verschachtelt"), std::string::npos);

    // Huge numbers stay within the 64-bit whole-number range.
    constexpr auto max = std::numeric_limits<std::int64_t>::max();
    constexpr auto min = std::numeric_limits<std::int64_t>::min();
    // Values beyond the range of int64 stop at its ends and do not wrap around. The height first
    // falls to the lower end and is then raised to the minimum of 1. The stroke width is an
    // unsigned number above the signed maximum and stops there too.
    const auto o = read_one({{"type", "rect"}, {"x", 1e308}, {"y", -1e308}, {"width", 1e9}, {"height", -1e308},
                             {"stroke_width", std::numeric_limits<std::uint64_t>::max()}});
    EXPECT_EQ(o.x->whole(), max);
    EXPECT_EQ(o.y->whole(), min);
    EXPECT_EQ(o.width->whole(), 1'000'000'000);
    EXPECT_EQ(o.height->whole(), 1);
    EXPECT_EQ(o.stroke_width->whole(), max);
}

TEST(LayoutFile, WholeNumbersRoundTripExactly)
{
    // Numbers, and texts of digits, beyond what a double holds exactly; rescaling
    // by 1 keeps them, rescaling by another ratio rounds the product.
    const std::string text = R"({"format": "lumeva-layout", "display": {"width": 296, "height": 256}, "objects": [
        {"type": "rect", "x": 2000000000, "y": 9007199254740993, "width": 9223372036854775807,
         "height": " 9007199254740993 ", "stroke_width": "+9007199254740995"},
        {"type": "text", "x": -9223372036854775808, "y": -2000000001, "width": "99999999999999999999",
         "height": 12.5, "font_size": 9007199254740993, "line_spacing": -9223372036854775808}]})";
    const LayoutDocument doc = parse_layout_document(text);
    ASSERT_EQ(doc.entries.size(), 2u);
    const LayoutObject& r = doc.entries[0].object;
    EXPECT_EQ(r.x->whole(), 2'000'000'000);
    // The number is 2^53 + 1, which a double cannot hold. Taken as a double it is 2^53, and half
    // of that is 2^52, the expected value.
    EXPECT_EQ(r.y->whole(), 4503599627370496);  // 9007199254740993 × 0.5 in real numbers
    // The ratio across is 1, so the largest int64 must pass without any detour through a double,
    // which would turn it into 2^63, one beyond the range.
    EXPECT_EQ(r.width->whole(), std::numeric_limits<std::int64_t>::max());
    // The stroke follows the ratio of 0.5 here: half of 9007199254740995 is 4503599627370497.5,
    // and the even neighbour is ...498. The leading plus sign in the text is accepted.
    EXPECT_EQ(r.stroke_width->whole(), 4503599627370498);
    const LayoutObject& t = doc.entries[1].object;
    EXPECT_EQ(t.x->whole(), std::numeric_limits<std::int64_t>::min());
    // The text of twenty digits exceeds int64 and stops at the maximum.
    EXPECT_EQ(t.width->whole(), std::numeric_limits<std::int64_t>::max());
    // A negative line spacing becomes 0 even at the lowest int64.
    EXPECT_EQ(t.line_spacing->whole(), 0);

    // Read at 296 × 128, then written: every whole number exactly as in the file.
    Json same = Json::parse(text);
    // With the display gone, both ratios are 1 and no product is formed, so y, the height and the
    // stroke width must now survive to the last digit.
    same.erase("display");
    const Json written = Json::parse(layout_document_text(store_from_document(parse_layout_document(same.dump()))));
    const Json& wr = written["objects"][0];
    EXPECT_EQ(wr["x"].get<std::int64_t>(), 2'000'000'000);
    EXPECT_EQ(wr["y"].get<std::int64_t>(), 9007199254740993);
    EXPECT_EQ(wr["width"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::max());
    // The height came as text with blanks around it and is written as a number.
    EXPECT_EQ(wr["height"].get<std::int64_t>(), 9007199254740993);
    EXPECT_EQ(wr["stroke_width"].get<std::int64_t>(), 9007199254740995);
    const Json& wt = written["objects"][1];
    EXPECT_EQ(wt["x"].get<std::int64_t>(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(wt["y"].get<std::int64_t>(), -2'000'000'001);
    // Cleaning still applies without rescaling: 12.5 rounds to 12, and the negative line spacing
    // below is written as 0.
    EXPECT_EQ(wt["height"].get<std::int64_t>(), 12);
    EXPECT_EQ(wt["font_size"].get<std::int64_t>(), 9007199254740993);
    EXPECT_EQ(wt["line_spacing"].get<std::int64_t>(), 0);
}

TEST(LayoutFile, SaveAndLoadGiveTheSameObjectsWithNewIds)
{
    ObjectStore store;
    LayoutObject img;
    img.type = ObjectKind::image;
    img.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2, 3, 250});
    // The picture lies partly to the left of the display and, at y 200, wholly below it. Positions
    // outside the area must be kept as they are.
    img.x = -5; img.y = 200; img.width = 30; img.height = 40; img.flip_v = true; img.background = Colour::black;
    LayoutObject qr;
    qr.type = ObjectKind::qr; qr.content = "Grüße ✓"; qr.x = 10; qr.y = 10; qr.width = 70; qr.height = 70; qr.invert = true;
    const std::string img_id = store.add_front(img);
    store.add_front(qr);

    // The new id in the folder name keeps test runs that overlap from using the same folder.
    const auto dir = std::filesystem::temp_directory_path() / ("lumeva-test-" + new_id());
    std::filesystem::create_directories(dir);
    const auto path = dir / "layout.lumeva";
    save_layout_file(path, store);
    const ObjectStore loaded = store_from_document(read_layout_file(path));

    ASSERT_EQ(loaded.size(), 2u);
    // The QR code was added last, so it is in front and first in the order.
    const LayoutObject* front = loaded.get_object(loaded.object_order()[0]);
    const LayoutObject* back = loaded.get_object(loaded.object_order()[1]);
    EXPECT_EQ(front->type, ObjectKind::qr);
    EXPECT_EQ(front->content, "Grüße ✓");
    EXPECT_EQ(front->invert, true);
    EXPECT_EQ(back->type, ObjectKind::image);
    // Both sides are dereferenced: the loaded picture has its own buffer, and the bytes are
    // compared, not the pointers.
    EXPECT_EQ(*back->image_bytes, *img.image_bytes);
    EXPECT_EQ(back->x, -5);
    EXPECT_EQ(back->flip_v, true);
    EXPECT_EQ(back->background, Colour::black);
    // The file holds no ids, so a loaded object cannot be found by its earlier one.
    EXPECT_NE(back->id, img_id);
    EXPECT_EQ(loaded.selected(), front);

    // Saving again gives the same bytes, and no temporary file stays behind.
    const std::string first = layout_document_text(store);
    // The two stores differ in their ids, but the text does not contain them, so it must be
    // identical.
    EXPECT_EQ(layout_document_text(loaded), first);
    // The folder was new, so the count of one means that it holds just the saved layout.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
    std::filesystem::remove_all(dir);
}

TEST(LayoutFile, FailedSaveKeepsTheEarlierFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("lumeva-test-" + new_id());
    std::filesystem::create_directories(dir / "sub");
    ObjectStore store;
    // A path that is a folder cannot be written; a missing folder neither.
    EXPECT_THROW(save_layout_file(dir / "sub", store), LumevaError);
    EXPECT_THROW(save_layout_file(dir / "missing" / "x.lumeva", store), LumevaError);
    // The refused save must not have replaced or removed the folder at its target path.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));

    try {
        read_layout_file(dir / "none.lumeva");
        ADD_FAILURE();
    } catch (const LumevaError& e) {
        // A missing file has a message of its own, so the user can tell it from a damaged one.
        EXPECT_NE(std::string(e.what()).find("nicht gefunden"), std::string::npos) << e.what();
    }
    std::filesystem::remove_all(dir);
}

TEST(LayoutFile, ReadingAFileGivesWhatReadingItsTextGives)
{
    // No result is written down for these texts; the file reader and the text reader merely have
    // to agree, on errors too. The text with the zero byte is given its length of 47: 42
    // characters of JSON, the zero byte and "tail". Without the length it would end at the zero
    // byte and be valid.
    const std::string_view texts[] = {
        R"({"format": "lumeva-layout", "display": {"width": 296, "height": 128}, "objects": [
            {"type": "image", "x": 3, "image_base64": "TWFu", "flip_h": true},
            {"type": "image", "imageBase64": "TW\nE=", "invert": 1}, {"type": "image", "image_base64": 5},
            {"type": "image", "image_base64": ["TWFu"]}, {"type": "image", "image_base64": "TWE"},
            {"type": "text", "text": "Gr\u00fc\u00dfe \"x\"", "fontSize": "12"}, {"type": "qr", "x": 9223372036854775807}]})",
        R"({"format": "lumeva-layout", "display": {"width": 592, "height": 256}, "objects": [
            {"type": "image", "x": 10, "width": 20, "image_base64": "TWFu"}, {"type": "rect", "x": 1e400}]})",
        R"({"format": "lumeva-layout", "objects": [{"type": "rect", "x": 12)",
        R"({"format": "lumeva-layout", "objects": [{"type": "rect", "x": 1)",
        R"({"format": "lumeva-layout"}  x)",
        std::string_view("{\"format\": \"lumeva-layout\", \"objects\": []}\0tail", 47),
        "", "7", "\xEF\xBB\xBF{}",
    };
    const auto dir = std::filesystem::temp_directory_path() / ("lumeva-test-" + new_id());
    std::filesystem::create_directories(dir);
    const auto path = dir / "layout.lumeva";
    // Turns a reading into one string, so that results and errors can be compared alike. The
    // string holds the display size and, for each entry, its index, its cleaned form and its kept
    // picture text.
    const auto outcome = [](const std::function<LayoutDocument()>& read) {
        try {
            const LayoutDocument doc = read();
            Json shown = {{"display", {doc.display_width, doc.display_height}}, {"entries", Json::array()}};
            for (const auto& e : doc.entries) {
                // The kept picture text is listed separately, because the saved form alone does
                // not tell whether it came from decoded bytes or from unread text.
                shown["entries"].push_back({e.index, *object_to_schema(e.object), e.object.image_text_unread ? *e.object.image_text_unread : "-"});
            }
            // A store built from the document, copied or moved, holds the same records.
            LayoutDocument copy = doc;
            const ObjectStore from_copy = store_from_document(doc);
            const ObjectStore moved = store_from_document(std::move(copy));
            EXPECT_EQ(layout_document_text(moved), layout_document_text(from_copy));
            // The selected ids can agree only if the ids are given while the document is read.
            // Making new ones for each store would break this.
            EXPECT_EQ(moved.selected_object_id(), from_copy.selected_object_id());
            return shown.dump();
        } catch (const LumevaError& e) {
            return std::string("Fehler: ") + e.what();
        }
    };
    for (const auto text : texts) {
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before it is read. Binary mode keeps line breaks and the zero byte unchanged
        // on every platform.
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        EXPECT_EQ(outcome([&] { return read_layout_file(path); }), outcome([&] { return parse_layout_document(text); }))
            << text;
    }
    std::filesystem::remove_all(dir);
}

TEST(LayoutFile, FilesBeyondTheSizeLimitAreRefusedUnread)
{
    const auto dir = std::filesystem::temp_directory_path() / ("lumeva-test-" + new_id());
    std::filesystem::create_directories(dir);
    const auto path = dir / "big.lumeva";
    std::ofstream(path) << "{}";
    // A sparse file: the size counts, no disk space is taken.
    std::filesystem::resize_file(path, MAX_LAYOUT_FILE_BYTES + 1);
    std::string error;
    try {
        read_layout_file(path);
    } catch (const LumevaError& e) {
        error = e.what();
    }
    // The added part of the file reads as zero bytes, which are no JSON. Getting the size message
    // and not a parse error shows that the size is checked first.
    EXPECT_EQ(error, "Die Datei ist zu groß (mehr als 256 MB)");
    std::filesystem::remove_all(dir);
}

TEST(LayoutFile, PictureShadingKeysAreWrittenOnlyAwayFromTheDefault)
{
    // A saved file read and saved again stays byte-identical, with or without the
    // keys; default values are not written, odd ones are cleaned.
    const auto picture = [](const char* extra) {
        return std::string(R"({"format": "lumeva-layout", "objects": [{"type": "image", "x": 3, "y": 4,
            "width": 10, "height": 8, "image_base64": "AAAA")") + extra + "}]}";
    };
    // A null pointer means that the key must be absent from the saved text.
    struct Case { const char* extra; const char* dither; const char* threshold; };
    // The threshold is held between 1 and 254, so 999 becomes 254 and -5 becomes 1. The unknown
    // mode "sepia" falls back to "threshold", which is the default and so is not written. Whether
    // a value counts as a default depends on the mode: 128 is left out for "ordered" but written
    // when no dither is named, because the default is 190 there.
    const Case cases[] = {
        {"", nullptr, nullptr},
        {R"(, "dither": "threshold", "threshold": 190)", nullptr, nullptr},
        {R"(, "dither": " Floyd-Steinberg ", "threshold": 90)", "\"dither\": \"floyd-steinberg\"", "\"threshold\": 90"},
        {R"(, "dither": "atkinson")", "\"dither\": \"atkinson\"", nullptr},
        {R"(, "dither": "ordered", "threshold": 999)", "\"dither\": \"ordered\"", "\"threshold\": 254"},
        {R"(, "dither": "sepia", "threshold": -5)", nullptr, "\"threshold\": 1"},
        // The dithers centre on 128: a stored 190 stays, a stored 128 is their default.
        {R"(, "dither": "atkinson", "threshold": 190)", "\"dither\": \"atkinson\"", "\"threshold\": 190"},
        {R"(, "dither": "ordered", "threshold": 128)", "\"dither\": \"ordered\"", nullptr},
        {R"(, "threshold": 128)", nullptr, "\"threshold\": 128"},
        // A threshold that is no number is none: the mode's default.
        {R"(, "dither": "floyd-steinberg", "threshold": "dunkel")", "\"dither\": \"floyd-steinberg\"", nullptr},
    };
    for (const Case& c : cases) {
        const std::string saved = layout_document_text(store_from_document(parse_layout_document(picture(c.extra))));
        // Saving must be stable after one pass: whatever cleaning changes is changed by the first
        // save.
        EXPECT_EQ(layout_document_text(store_from_document(parse_layout_document(saved))), saved) << c.extra;
        EXPECT_EQ(saved.find("\"dither\"") != std::string::npos, c.dither != nullptr) << saved;
        EXPECT_EQ(saved.find("\"threshold\"") != std::string::npos, c.threshold != nullptr) << saved;
        if (c.dither) EXPECT_NE(saved.find(c.dither), std::string::npos) << saved;
        if (c.threshold) EXPECT_NE(saved.find(c.threshold), std::string::npos) << saved;
    }
    // Without the keys the saved text is what it was before they existed.
    const std::string plain = layout_document_text(store_from_document(parse_layout_document(picture(""))));
    // This picks the second case by its position, the one that spells out both defaults. It has to
    // stay there when cases are added.
    const std::string defaults = layout_document_text(store_from_document(parse_layout_document(picture(cases[1].extra))));
    EXPECT_EQ(plain, defaults);
}

namespace {

// What reading a layout text gives: each entry as saving writes it, with its
// picture's state, or the error.
std::string read_outcome(const std::string& text)
{
    try {
        const LayoutDocument doc = parse_layout_document(text);
        std::string out;
        // Each entry gives one line starting with its index, so a result cannot be mistaken for an
        // error, which starts with "Fehler". The word "unread" marks a picture whose text gave no
        // bytes.
        for (const auto& e : doc.entries)
            out += std::to_string(e.index) + (e.object.image_text_unread ? " unread " : " ") +
                   object_to_schema(e.object)->dump() + "\n";
        return out;
    } catch (const LumevaError& e) {
        return std::string("Fehler: ") + e.what();
    }
}

}  // namespace

TEST(LayoutFile, LongPictureTextsReadAsTheJsonReaderReadsThem)
{
    std::vector<std::uint8_t> raw(6000);
    // i * 7 alone would repeat every 256 bytes. Adding i / 300 shifts the pattern along the way,
    // so a piece that is lost, doubled or moved is more likely to change the result.
    for (std::size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
    const std::string a = base64_encode(raw);  // long enough to be read beside the JSON reader
    raw.resize(4500);
    // Both sizes are multiples of 3, so neither text has padding: 6000 bytes give 8000 letters and
    // 4500 give 6000. As the bytes are a prefix, b equals the first 6000 letters of a.
    const std::string b = base64_encode(raw);
    const std::string head = R"({"format": "lumeva-layout", "objects": [)";
    const std::string tail = "]}";
    const std::string cases[] = {
        head + R"({"type": "image", "image_base64": ")" + a + R"("})" + tail,
        head + R"({"type": "image", "x": 3, "image_base64": ")" + a.substr(0, 3000) + " **	" + a.substr(3000) + R"("})" + tail,
        head + R"({"type": "image", "image_base64": ")" + a.substr(0, a.size() - 1) + R"("})" + tail,  // wrong padding
        head + R"({"type": "image", "imageBase64": ")" + a + R"("})" + tail,
        head + R"({"type": "image", "imageBase64": ")" + a + R"(", "image_base64": "TWFu"})" + tail,
        head + R"({"type": "image", "image_base64": ")" + a + R"(", "flip_h": true, "image_base64": ")" + b + R"("})" + tail,
        head + "{\"type\": \"image\", \"image_base64\"\n\t :\r\n \"" + b + "\"}" + tail,
        // Where no picture is read, the text is not looked at.
        head + R"({"type": "rect", "image_base64": ")" + a + R"("}, {"type": "image", "meta": {"image_base64": ")" + b +
            R"("}}], "image_base64": ")" + a + R"("})",
        // The key and its text inside a text are only text.
        head + R"({"type": "text", "text": "\"image_base64\": \")" + a + R"(\""}, {"type": "image", "image_base64": ")" +
            b + R"("})" + tail,
        // Escapes and other characters than ASCII are left to the JSON reader.
        head + R"({"type": "image", "image_base64": "\u0054)" + a.substr(1) + R"("})" + tail,
        head + R"({"type": "image", "image_base64": ")" + a.substr(0, 2000) + "\xC3\xA9" + a.substr(2000) + R"("})" + tail,
        // A display of another size: the picture is rescaled with its bytes.
        R"({"format": "lumeva-layout", "display": {"width": 592, "height": 256}, "objects": [{"type": "image", "width": 40, "image_base64": ")" +
            a + R"("}]})",
        // Broken files: the reason and its place are those of the whole text.
        head + R"({"type": "image", "image_base64": ")" + a + R"(" x}, {"type": "image", "image_base64": ")" + b + R"("})" + tail,
        head + R"({"type": "image", "image_base64": ")" + a + R"("}, {"type": "image", "image_base64": ")" + b,
        head + R"({"type": "image", "image_base64": ")" + a + R"("})" + tail + R"( "x)",
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const std::string& text = cases[i];
        // The same document with each long text's first letter written as an
        // escape, which the JSON reader reads alone.
        std::string escaped = text;
        for (const std::string& t : {a, b}) {
            // The search takes the quote and the first 40 letters, which a and b share. An escaped
            // text no longer matches, so the pass for b finds nothing left to change. The step of
            // 7 skips the quote and the six characters of the escape.
            for (std::size_t at = escaped.find("\"" + t.substr(0, 40)); at != std::string::npos;
                 at = escaped.find("\"" + t.substr(0, 40), at + 7)) {
                // The escape needs six characters and a terminating zero, so eight bytes are
                // enough.
                char hex[8];
                std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned char>(escaped[at + 1]));
                escaped.replace(at + 1, 1, hex);
            }
        }
        const std::string outcome = read_outcome(text);
        bool valid = true;
        try {
            // The plain JSON reader decides whether the text is valid. If it refuses, reading the
            // layout must give its very message, including the place of the fault.
            _read_json_text_stepwise(text);
        } catch (const LumevaError& e) {
            valid = false;
            EXPECT_EQ(outcome, std::string("Fehler: ") + e.what()) << "as the JSON reader says";
        }
        // Broken texts are not compared with their escaped form: each escape makes the text five
        // characters longer, which would shift the place named in the message.
        if (valid) {
            EXPECT_EQ(outcome, read_outcome(escaped));
        }
        EXPECT_EQ(valid, outcome.rfind("Fehler", 0) != 0) << outcome.substr(0, 200);
    }
}

TEST(LayoutFile, SavedPicturesAreTheirWholeBase64Text)
{
    // Pictures of several encoding parts and of none, between other objects.
    ObjectStore store;
    // The small sizes cover the empty picture and each kind of padding: one byte ends in two
    // padding characters, two bytes in one, three in none. The large one is two blocks of 3 MiB
    // and one byte more, so the padding comes after full blocks.
    const std::size_t sizes[] = {0, 1, 2, 3, (3u << 20) * 2 + 1, 5000};
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        LayoutObject picture;
        picture.type = ObjectKind::image;
        std::vector<std::uint8_t> bytes(sizes[i]);
        // Adding i gives each picture other bytes, so pictures that were swapped while writing
        // would be noticed.
        for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 31 + i);
        picture.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
        store.add_front(std::move(picture));
        LayoutObject text;
        text.type = ObjectKind::text;
        text.text = "@picture-";
        store.add_front(std::move(text));
    }
    const std::string saved = layout_document_text(store);
    // The saved text must equal what the JSON library writes for the whole document with an indent
    // of 2, without escaping non-ASCII characters, and with invalid UTF-8 replaced instead of
    // raising an error.
    EXPECT_EQ(saved, layout_document(store).dump(2, ' ', false, Json::error_handler_t::replace));

    const auto dir = std::filesystem::temp_directory_path() / ("lumeva-test-" + new_id());
    std::filesystem::create_directories(dir);
    save_layout_file(dir / "a.lumeva", store);
    std::ifstream in(dir / "a.lumeva", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string on_disk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comparing inside EXPECT_TRUE keeps a failure from printing both texts, each of more than
    // eight million characters.
    EXPECT_TRUE(on_disk == saved);
    // Read again, the pictures are the same bytes.
    const ObjectStore back = store_from_document(read_layout_file(dir / "a.lumeva"));
    EXPECT_TRUE(layout_document_text(back) == saved);
    std::filesystem::remove_all(dir);
}

TEST(LayoutFile, TextBoxKeysAreCleanedAndWrittenOnlyWhenSet)
{
    // Read, saved and read again: the saved text stays byte-identical, and each
    // key appears only when the text has a box, or a valign or fit away from the default.
    const auto text = [](const char* extra) {
        return std::string(R"({"format": "lumeva-layout", "objects": [{"type": "text", "x": 3, "y": 4,
            "text": "0,99", "font_size": 22)") + extra + "}]}";
    };
    // As with the shading keys, null stands for a key that must not be written. box covers both
    // sides in one string, which also fixes that they follow each other directly, width first.
    struct Case { const char* extra; const char* box; const char* valign; const char* fit; };
    // Sides are rounded like other lengths, so 80.5 becomes 80. Words are trimmed and read without
    // regard to case. The German "mitte" is not known for valign and gives the default, as does a
    // fit that is no text.
    const Case cases[] = {
        {"", nullptr, nullptr, nullptr},
        {R"(, "box_width": 120, "box_height": 40)", "\"box_width\": 120,\n      \"box_height\": 40", nullptr, nullptr},
        {R"(, "box_width": "80.5", "box_height": 30.4)", "\"box_width\": 80,\n      \"box_height\": 30", nullptr, nullptr},
        // Sides below 1 are 1; huge ones stay as read, for the renderer to refuse.
        {R"(, "box_width": -20, "box_height": 0)", "\"box_width\": 1,\n      \"box_height\": 1", nullptr, nullptr},
        {R"(, "box_width": 1e12, "box_height": 7)", "\"box_width\": 1000000000000,\n      \"box_height\": 7", nullptr,
         nullptr},
        // One side alone, or a side that is no number, is no box.
        {R"(, "box_width": 120)", nullptr, nullptr, nullptr},
        {R"(, "box_width": "breit", "box_height": 40)", nullptr, nullptr, nullptr},
        {R"(, "box_width": null, "box_height": 40)", nullptr, nullptr, nullptr},
        {R"(, "valign": " Middle ", "fit": "WRAP")", nullptr, "\"valign\": \"middle\"", "\"fit\": \"wrap\""},
        {R"(, "valign": "bottom", "fit": "shrink")", nullptr, "\"valign\": \"bottom\"", "\"fit\": \"shrink\""},
        {R"(, "valign": "top", "fit": "none")", nullptr, nullptr, nullptr},
        {R"(, "valign": "mitte", "fit": 3)", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const std::string saved = layout_document_text(store_from_document(parse_layout_document(text(c.extra))));
        EXPECT_EQ(layout_document_text(store_from_document(parse_layout_document(saved))), saved) << c.extra;
        EXPECT_EQ(saved.find("\"box_width\"") != std::string::npos, c.box != nullptr) << saved;
        EXPECT_EQ(saved.find("\"box_height\"") != std::string::npos, c.box != nullptr) << saved;
        EXPECT_EQ(saved.find("\"valign\"") != std::string::npos, c.valign != nullptr) << saved;
        EXPECT_EQ(saved.find("\"fit\"") != std::string::npos, c.fit != nullptr) << saved;
        for (const char* key : {c.box, c.valign, c.fit})
            if (key) EXPECT_NE(saved.find(key), std::string::npos) << saved;
    }
    const std::string plain = layout_document_text(store_from_document(parse_layout_document(text(""))));
    // Index 10 is the case that states the defaults "top" and "none". Adding a case before it
    // means changing this number.
    EXPECT_EQ(layout_document_text(store_from_document(parse_layout_document(text(cases[10].extra)))), plain);

    // From a display twice the size, the box halves with the rest.
    const LayoutDocument d = parse_layout_document(
        R"({"format": "lumeva-layout", "display": {"width": 592, "height": 256},
            "objects": [{"type": "text", "text": "A", "box_width": 200, "box_height": 61}]})");
    EXPECT_EQ(d.entries.at(0).object.box_width, 100);
    EXPECT_EQ(d.entries.at(0).object.box_height, 30);  // 30.5 rounds to even
}
