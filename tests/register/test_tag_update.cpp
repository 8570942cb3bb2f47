// SPDX-License-Identifier: GPL-3.0-or-later
// What a tag laid on during an update gets, on a SQLite register: its own row's
// picture, nothing when that is current, gone or held, a free row when unknown.
#include "register/register_session.h"
#include "register/tag_update.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

namespace lumeva {
namespace {

namespace fs = std::filesystem;

class TagUpdate : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumeva-tag-update-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        layout_ = dir_ / "regal.lumeva";
        std::ofstream(layout_) << "layout";
        place_ = (dir_ / "register.sqlite").string();
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A session over the table; a row's "picture" is its price, so a changed
    // price changes the picture.
    std::unique_ptr<RegisterSession> session(const std::string& csv, int claim_seconds = 30)
    {
        table_ = parse_data_table(csv);
        auto s = std::make_unique<RegisterSession>(TagRegister::open(place_), layout_.string(),
                                                   std::vector<std::string>{"Preis"}, table_, "EAN", claim_seconds);
        s->with([&](TagRegister& r) {
            r.set_rows(s->table().name(), s->table().keys());
            return 0;
        });
        return s;
    }
    std::vector<std::uint8_t> picture(std::size_t row) const
    {
        const std::string& price = table_.rows.at(row).at(1);
        return std::vector<std::uint8_t>(price.begin(), price.end());
    }
    UpdateChoice choose(RegisterSession& s, const std::optional<std::string>& uid, const UpdateRules& rules = {},
                        const std::string& reader = "R1")
    {
        return choose_update(s, uid, reader, rules, [&](std::size_t row) { return picture(row); });
    }
    void write(RegisterSession& s, std::size_t row, const std::string& uid, const std::string& reader = "R1")
    {
        s.record(row, uid, reader, picture(row));
    }

    fs::path dir_;
    fs::path layout_;
    std::string place_;
    DataTable table_;
};

const char* const PRICES = "EAN;Preis\n40;1,99\n41;2,49\n42;0,99\n";

TEST_F(TagUpdate, BoundTagsGetTheirOwnRowUnlessItIsCurrentGoneOrHeld)
{
    {
        auto s = session(PRICES);
        write(*s, 0, "04A0");
        write(*s, 1, "04A1");
        write(*s, 2, "04A2");
        write(*s, 1, "04B1", "R2");  // a second label of the same article
    }
    // 41 gets cheaper, 42 leaves the table.
    auto s = session("EAN;Preis\n40;1,99\n41;2,29\n");
    struct Case {
        std::optional<std::string> uid;
        UpdateChoice::Kind kind;
        std::size_t row;
        std::string note;
    };
    const std::vector<Case> cases = {
        {std::nullopt, UpdateChoice::Kind::skip, 0, "kann keiner Zeile zugeordnet werden"},
        {"04A0", UpdateChoice::Kind::current, 0, "aktuell (Schlüssel 40)"},
        {"04A1", UpdateChoice::Kind::write, 1, ""},
        {"04A2", UpdateChoice::Kind::skip, 0, "Zeile 42 fehlt in der Tabelle"},
        {"0BAD", UpdateChoice::Kind::skip, 0, "unbekannt (--bind-new bindet ihn an die nächste freie Zeile)"},
    };
    for (const auto& c : cases) {
        const UpdateChoice got = choose(*s, c.uid);
        EXPECT_EQ(got.kind, c.kind) << c.uid.value_or("-");
        EXPECT_EQ(got.note, c.note) << c.uid.value_or("-");
        EXPECT_EQ(got.unknown, c.uid == "0BAD") << c.uid.value_or("-");
        if (c.kind != UpdateChoice::Kind::skip) EXPECT_EQ(got.row, c.row) << c.uid.value_or("-");
        if (c.kind == UpdateChoice::Kind::write) {
            EXPECT_EQ(got.bitmap, picture(c.row));
        }
    }
    // 04A1's row is claimed now: another reader with a second tag of that row waits its turn.
    const UpdateChoice held = choose(*s, "04B1", {}, "R2");
    EXPECT_EQ(held.kind, UpdateChoice::Kind::skip);
    EXPECT_EQ(held.note.find("Schlüssel 41 wird gerade von "), 0u) << held.note;
    // --force writes a current tag all the same.
    UpdateRules force;
    force.force = true;
    EXPECT_EQ(choose(*s, "04A0", force).kind, UpdateChoice::Kind::write);
    // A claim is no write: both labels of 41 are still stale.
    EXPECT_EQ(s->remaining().stale, 2u);
    // A forced update waits for every tag of the table's rows written before it
    // began, but not for the tag whose row is gone.
    EXPECT_EQ(s->remaining("9999-12-31T23:59:59Z").written_before, 3u);
    EXPECT_EQ(s->remaining("2000-01-01T00:00:00Z").written_before, 0u);
}

TEST_F(TagUpdate, AMarkedCurrentTagIsNoLongerStale)
{
    {
        auto s = session(PRICES);
        write(*s, 1, "04A1");
    }
    // A field the picture does not show changes the row's content, not its picture.
    table_ = parse_data_table("EAN;Preis;Lager\n40;1,99;7\n41;2,49;1\n42;0,99;0\n");
    auto wide = std::make_unique<RegisterSession>(TagRegister::open(place_), layout_.string(),
                                                  std::vector<std::string>{"Preis", "Lager"}, table_, "EAN", 30);
    EXPECT_EQ(wide->remaining().stale, 1u);
    const UpdateChoice current = choose(*wide, "04A1");
    EXPECT_EQ(current.kind, UpdateChoice::Kind::current);
    EXPECT_EQ(current.row, 1u);  // the row it shows, for a window to mark
    EXPECT_EQ(wide->remaining().stale, 0u);
}

TEST_F(TagUpdate, UnknownTagsTakeFreeRowsAndWaitForHeldOnes)
{
    auto s = session(PRICES, 1);
    UpdateRules bind;
    bind.bind_new = true;
    bind.free_row_poll = std::chrono::milliseconds(50);
    const UpdateChoice first = choose(*s, "0C01", bind, "R1");
    const UpdateChoice second = choose(*s, "0C02", bind, "R2");
    ASSERT_EQ(first.kind, UpdateChoice::Kind::write);
    ASSERT_EQ(second.kind, UpdateChoice::Kind::write);
    EXPECT_EQ(first.row, 0u);
    EXPECT_EQ(second.row, 1u);
    EXPECT_TRUE(first.bitmap.empty());  // drawn when it is written
    write(*s, 0, "0C01", "R1");
    EXPECT_EQ(choose(*s, "0C03", bind, "R1").row, 2u);

    // Every free row held: a tag that may not wait gets none; one that waits gets
    // R2's row once R2's claim (1 s) has expired.
    int waits = 0;
    const UpdateChoice none = choose_update(
        *s, "0C04", "R3", bind, [&](std::size_t row) { return picture(row); }, [] { return false; }, [&] { ++waits; });
    EXPECT_EQ(none.kind, UpdateChoice::Kind::skip);
    EXPECT_EQ(none.note, "unbekannt, und keine Zeile ist mehr frei");
    const auto began = std::chrono::steady_clock::now();
    const UpdateChoice later = choose_update(
        *s, "0C04", "R3", bind, [&](std::size_t row) { return picture(row); }, [] { return true; }, [&] { ++waits; });
    EXPECT_EQ(later.kind, UpdateChoice::Kind::write);
    EXPECT_TRUE(later.row == 1u || later.row == 2u) << later.row;
    EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(300));
    EXPECT_EQ(waits, 1);
    // All rows bound: nothing to wait for.
    write(*s, 1, "0C02", "R2");
    write(*s, 2, "0C03", "R1");
    EXPECT_EQ(choose(*s, "0C05", bind).note, "unbekannt, und keine Zeile ist mehr frei");
}

}  // namespace
}  // namespace lumeva
