// SPDX-License-Identifier: GPL-3.0-or-later
// A layout and its table as the register sees them: row keys, and whether a tag
// shows its row as it is now.
#include "model/errors.h"
#include "register/tag_content.h"

#include <gtest/gtest.h>

namespace lumeva {
namespace {

DataTable _table(const std::string& csv)
{
    return parse_data_table(csv);
}

TEST(LayoutTable, KeysMustBeThereAndUnique)
{
    struct Case {
        const char* csv;
        const char* key;
        const char* message;  // empty: fine
    };
    const std::vector<Case> cases = {
        {"EAN;Preis\n1;2\n3;4\n", "EAN", ""},
        {"EAN;Preis\n1;2\n3;4\n", "", ""},
        {"EAN;Preis\n1;2\n3;4\n", "Nummer", "Die Tabelle hat keine Spalte „Nummer“ für --key"},
        {"EAN;Preis\n1;2\n;4\n", "EAN", "Zeile 2 hat keinen Schlüssel in der Spalte „EAN“"},
        {"EAN;Preis\n7;2\n8;3\n7;4\n", "EAN", "Der Schlüssel „7“ steht in Zeile 1 und in Zeile 3"},
    };
    for (const auto& c : cases) {
        const DataTable t = _table(c.csv);
        try {
            LayoutTable lt("/tmp/a.lumeva", "{}", {"Preis"}, t, c.key);
            EXPECT_STREQ(c.message, "") << c.csv;
        } catch (const LumevaError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.csv;
        }
    }
    const DataTable t = _table("EAN;Preis\n40;2\n41;3\n");
    EXPECT_EQ(LayoutTable("/x/a.lumeva", "{}", {}, t, "").keys(), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(LayoutTable("/x/a.lumeva", "{}", {}, t, "EAN").keys(), (std::vector<std::string>{"40", "41"}));
    EXPECT_EQ(LayoutTable("/x/a.lumeva", "{}", {}, t, "EAN").name(), "a.lumeva");
}

TEST(LayoutTable, ATagIsStaleWhenItsLayoutOrItsFieldsChanged)
{
    const DataTable before = _table("EAN;Preis;Lager\n40;1,99;3\n41;2,49;7\n");
    const LayoutTable then("/x/a.lumeva", "layout-1", {"Preis"}, before, "EAN");
    TagWrite tag;
    tag.layout = "a.lumeva";
    tag.key_column = "EAN";
    tag.row_key = "41";
    tag.content_hash = then.content_hash(1);

    struct Case {
        const char* what;
        std::string layout_name;
        std::string layout_bytes;
        std::string csv;
        std::string key;
        LayoutTable::TagState state;
    };
    const std::vector<Case> cases = {
        {"nothing changed", "a.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n41;2,49;7\n", "EAN", LayoutTable::TagState::current},
        {"a column the layout does not use", "a.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n41;2,49;0\n", "EAN",
         LayoutTable::TagState::current},
        {"rows in another order", "a.lumeva", "layout-1", "EAN;Preis;Lager\n41;2,49;7\n40;1,99;3\n", "EAN",
         LayoutTable::TagState::current},
        {"its price", "a.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n41;2,29;7\n", "EAN", LayoutTable::TagState::stale},
        {"the layout", "a.lumeva", "layout-2", "EAN;Preis;Lager\n40;1,99;3\n41;2,49;7\n", "EAN", LayoutTable::TagState::stale},
        {"its row gone", "a.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n", "EAN", LayoutTable::TagState::row_missing},
        {"another layout", "b.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n41;2,49;7\n", "EAN",
         LayoutTable::TagState::other_layout},
        {"keyed by row numbers", "a.lumeva", "layout-1", "EAN;Preis;Lager\n40;1,99;3\n41;2,49;7\n", "",
         LayoutTable::TagState::other_layout},
    };
    for (const auto& c : cases) {
        const DataTable now = _table(c.csv);
        const LayoutTable lt("/y/" + c.layout_name, c.layout_bytes, {"Preis"}, now, c.key);
        EXPECT_EQ(lt.state_of(tag), c.state) << c.what;
    }
    // Values are told apart by their lengths, not only by their bytes together.
    const DataTable a = _table("K;X;Y\n1;ab;c\n");
    const DataTable b = _table("K;X;Y\n1;a;bc\n");
    EXPECT_NE(LayoutTable("/a.l", "l", {"X", "Y"}, a, "K").content_hash(0),
              LayoutTable("/a.l", "l", {"X", "Y"}, b, "K").content_hash(0));
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace lumeva
