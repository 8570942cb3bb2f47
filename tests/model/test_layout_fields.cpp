// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/layout_fields.h"

#include "model/errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumeva;

namespace {

using Names = std::vector<std::string>;

// Sets only the id and the kind, so a test states just the members it depends on. The fixed ids
// let tests fetch an object by name after it has been in a store.
LayoutObject record(const std::string& id, ObjectKind kind)
{
    LayoutObject o;
    o.id = id;
    o.type = kind;
    return o;
}

// The second row's name itself contains {{Name}}, which shows whether an inserted value is wrongly
// read for fields again. Its EAN is not a number, so filling a barcode is also tried with text
// that is no valid code.
DataTable table()
{
    DataTable t;
    t.columns = {"Name", "Preis", "Artikel Nr", "Größe", "EAN"};
    t.rows = {{"Anna", "3,99 €", "A-17", "XL", "400638133393"}, {"Bernd {{Name}}", "0,49 €", "B-2", "S", "Kein Code"}};
    t.lines = {2, 3};
    return t;
}

// A text, a QR code, a barcode and a rectangle whose unused text member holds a
// field-like string; added so that the barcode is in front.
ObjectStore store()
{
    ObjectStore s;
    LayoutObject text = record("t1", ObjectKind::text);
    text.text = "{{Name}}: {{ Preis }}";
    text.x = 5;
    text.width = 40;
    text.height = 20;
    text.font_size = 22;
    LayoutObject rect = record("r1", ObjectKind::rect);
    rect.text = "{{Fehlt}}";
    rect.width = 100;
    rect.height = 30;
    LayoutObject qr = record("q1", ObjectKind::qr);
    qr.content = "https://example.org/a/{{Artikel Nr}}?n={{Name}}";
    qr.width = 70;
    qr.height = 70;
    LayoutObject bar = record("b1", ObjectKind::barcode);
    bar.content = "{{EAN}}";
    bar.barcode_type = BarcodeType::ean13;
    s.add_all_front({text, rect, qr, bar});
    s.select("q1");
    return s;
}

// The table is static because the returned pointer points into its first row and must stay valid
// after the call. A null result means that no column has this name.
const std::string* lookup(std::string_view name)
{
    static const DataTable t = table();
    const std::size_t i = t.column_index(name);
    return i == std::string::npos ? nullptr : &t.rows[0][i];
}

}  // namespace

TEST(LayoutFields, FindsFieldsByTheirSyntax)
{
    // Names come out without outer blanks, each once, in order of first appearance:
    // "{{b}}{{a}}{{b}}" gives b, a. Case is kept as written. Four opening braces are the escape
    // for two, so "{{{{Name}}" holds no field, while the third brace of "{{{Name}}}" is plain text
    // around one.
    const std::pair<const char*, Names> cases[] = {
        {"Preis: {{Preis}}", {"Preis"}},
        {"{{ Preis }} und {{Preis}}", {"Preis"}},
        {"{{Artikel Nr}}", {"Artikel Nr"}},
        {"{{b}}{{a}}{{b}}", {"b", "a"}},
        {"{{Größe}} {{名前}} {{Spalte_2-a}}", {"Größe", "名前", "Spalte_2-a"}},
        {"{{u\xCC\x88" "ber}}", {"u\xCC\x88" "ber"}},  // decomposed umlaut
        {"{{preis}}", {"preis"}},
        {"{{{Name}}}", {"Name"}},
        {"{{{{Name}}", {}},
        {"{{}} {{   }} {{a.b}} {{Name} {{Name {Name}", {}},
        {"{{a}b}}", {}},
        {"", {}},
    };
    for (const auto& [text, names] : cases) EXPECT_EQ(text_fields(text), names) << text;
}

TEST(LayoutFields, TellsTheEndThatMayStillGrowIntoAField)
{
    // The result counts bytes from the end of the text, not characters: "{{Größe" is 9, since ö
    // and ß take two bytes each. It is 0 as soon as no further typing could complete the field, as
    // after "{{E}A", where a single closing brace is followed by a letter.
    const std::pair<const char*, std::size_t> cases[] = {
        {"12{", 1},         {"12{{", 2},        {"{{", 2},          {"12{{E", 3},
        {"12{{EA N_-}", 9}, {"{{Größe", 9},     {"12{{{", 0},       {"{{EAN}}", 0},
        {"{{E}A", 0},       {"{{a.b", 0},       {"{{}", 0},         {"{{{{Na", 0},
        {"1234", 0},        {"", 0},
    };
    for (const auto& [text, length] : cases) EXPECT_EQ(unfinished_field_length(text), length) << text;
}

TEST(LayoutFields, FillsFieldsAndTheBraceEscape)
{
    // The scan runs from left to right. In "{{{{{Name}}" the first four braces become "{{", and
    // the remaining "{Name}}" has one opening brace too few for a field, so it stays as text.
    // Malformed or unclosed fields are copied unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"{{Name}}: {{ Preis }}", "Anna: 3,99 €"},
        {"{{{{Name}}", "{{Name}}"},
        {"{{{{ {{Name}}", "{{ Anna"},
        {"{{{{{Name}}", "{{{Name}}"},
        {"{{{Name}}}", "{Anna}"},
        {"{{a.b}} {{}} {{Name", "{{a.b}} {{}} {{Name"},
        {"ohne Felder", "ohne Felder"},
    };
    for (const auto& [text, filled] : cases) EXPECT_EQ(fill_text_fields(text, lookup), filled) << text;
    // A value is inserted as it is, not read for fields again.
    const std::string braces = "{{Name}}";
    // This lookup ignores the name and returns a pointer to a local that outlives the call.
    EXPECT_EQ(fill_text_fields("<{{X}}>", [&](std::string_view) { return &braces; }), "<{{Name}}>");
}

TEST(LayoutFields, ListsAndChecksTheFieldsOfTextsAndCodesOnly)
{
    const ObjectStore s = store();
    // The names follow the objects from back to front: text, QR code, then barcode. Name occurs in
    // two of them and is listed once. Fehlt, from the rectangle's unused text, must not appear;
    // otherwise the check below would throw for a column that table() lacks.
    EXPECT_EQ(layout_fields(s), (Names{"Name", "Preis", "Artikel Nr", "EAN"}));
    EXPECT_NO_THROW(check_layout_fields(s, table()));

    DataTable t = table();
    t.columns[2] = "Artikelnummer";
    try {
        check_layout_fields(s, t);
        ADD_FAILURE() << "no error";
    } catch (const LumevaError& e) {
        EXPECT_STREQ(e.what(),
                     "Das Feld {{Artikel Nr}} hat keine Spalte in der Tabelle "
                     "(Spalten: Name, Preis, Artikelnummer, Größe, EAN)");
    }
    t.columns[2] = "artikel nr";  // case counts
    EXPECT_THROW(check_layout_fields(s, t), LumevaError);
}

TEST(LayoutFields, FillingChangesOnlyTheFieldMembers)
{
    const ObjectStore s = store();
    const ObjectStore filled = fill_layout_fields(s, table(), 1);
    EXPECT_EQ(filled.object_order(), s.object_order());
    EXPECT_EQ(filled.selected_object_id(), s.selected_object_id());
    ASSERT_EQ(filled.size(), s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Each expected record starts as a full copy of the source, so a change to any compared
        // member other than the filled one shows up, including in the rectangle with its
        // field-like text.
        LayoutObject expected = s.objects()[i];
        if (expected.id == "t1") expected.text = "Bernd {{Name}}: 0,49 €";
        if (expected.id == "q1") expected.content = "https://example.org/a/B-2?n=Bernd {{Name}}";
        if (expected.id == "b1") expected.content = "Kein Code";
        EXPECT_EQ(filled.objects()[i], expected) << expected.id;
    }
    // The source store is untouched.
    EXPECT_EQ(s.get_object(std::string("t1"))->text, "{{Name}}: {{ Preis }}");
}

TEST(LayoutFields, AMeasurerGivesFilledTextsTheirSize)
{
    int calls = 0;
    const BaseSizeMeasurer measure = [&](const LayoutObject& o) -> std::optional<BaseSize> {
        ++calls;
        // The width is the byte count of the text handed over, which reveals that the measurer
        // sees the filled text: "Anna: 3,99 €" has 14 bytes, because the euro sign takes three.
        return BaseSize{static_cast<int>(o.text->size()), 17};
    };
    ObjectStore s = store();
    LayoutObject plain = record("t2", ObjectKind::text);
    plain.text = "ohne Feld";
    plain.width = 3;
    s.add_front(plain);

    const ObjectStore filled = fill_layout_fields(s, table(), 0, measure);
    const LayoutObject* t = filled.get_object(std::string("t1"));
    EXPECT_EQ(double(*t->width), double(std::string("Anna: 3,99 €").size()));
    EXPECT_EQ(double(*t->height), 17.0);
    EXPECT_EQ(double(*filled.get_object(std::string("t2"))->width), 3.0);   // no field: kept
    EXPECT_EQ(double(*filled.get_object(std::string("q1"))->width), 70.0);  // codes keep theirs
    // Of five objects only t1 is both a text and changed by filling, so only it is measured.
    EXPECT_EQ(calls, 1);
}

TEST(LayoutFields, RefusesRowsOutsideTheTableMissingColumnsAndHugeResults)
{
    // The table has rows 0 and 1, so 2 is the first index past the end.
    EXPECT_THROW(fill_layout_fields(store(), table(), 2), LumevaError);

    DataTable t = table();
    t.columns[0] = "Vorname";
    EXPECT_THROW(fill_layout_fields(store(), t, 0), LumevaError);

    DataTable big = table();
    // One value stays within the limit, but the text uses it twice, which gives at least one byte
    // too many. The limit therefore has to apply to the filled result, not to single cells.
    big.rows[0][0] = std::string(MAX_FILLED_TEXT_BYTES / 2 + 1, 'x');
    ObjectStore s;
    LayoutObject text = record("t", ObjectKind::text);
    text.text = "{{Name}}{{Name}}";
    s.add_front(text);
    try {
        fill_layout_fields(s, big, 0);
        ADD_FAILURE() << "no error";
    } catch (const LumevaError& e) {
        // Row index 0 is reported as "Zeile 1": the message counts data rows from 1 and does not
        // take the entry in lines, which is 2 for this row.
        EXPECT_EQ(std::string(e.what()).rfind("Zeile 1: Der ausgefüllte Text ist zu lang", 0), 0u) << e.what();
    }
}

TEST(LayoutFields, ShowingARowFillsWhatHasAColumnAndNamesWhatHasNone)
{
    DataTable t = table();
    t.columns[0] = "Vorname";  // {{Name}} has no column now
    t.columns[2] = "Nummer";   // nor {{Artikel Nr}}
    // The old content must vanish: the call replaces the list and does not append to it.
    std::vector<std::string> missing = {"left over"};
    const ObjectStore filled = fill_available_fields(store(), t, 0, missing);
    EXPECT_EQ(missing, (Names{"Name", "Artikel Nr"}));
    // A field without a column keeps its braces, while its neighbour in the same text is still
    // filled.
    EXPECT_EQ(filled.get_object(std::string("t1"))->text, "{{Name}}: 3,99 €");
    // With every column there, it fills as writing does.
    const ObjectStore whole = fill_available_fields(store(), table(), 0, missing);
    EXPECT_TRUE(missing.empty());
    EXPECT_EQ(whole.objects(), fill_layout_fields(store(), table(), 0).objects());
    // Other faults still raise.
    EXPECT_THROW(fill_available_fields(store(), t, 2, missing), LumevaError);
}
