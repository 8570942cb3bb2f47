// SPDX-License-Identifier: GPL-3.0-or-later
// The register's operations, the same on SQLite and on PostgreSQL: bindings and
// history, claims that exclude each other and expire, rows handed out once.
#include "model/errors.h"
#include "register/register_place.h"
#include "register/tag_register.h"
#include "tests/register/register_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace lumeva {
namespace {

namespace fs = std::filesystem;

class RegisterTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "lumeva-register-test-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
        std::string why;
        place_ = test::fresh_register_place(GetParam(), dir_, why);
        if (place_.empty()) GTEST_SKIP() << why;
        reg_ = TagRegister::open(place_);
    }
    void TearDown() override
    {
        reg_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path dir_;
    std::string place_;
    std::unique_ptr<TagRegister> reg_;
};

std::vector<std::string> _keys(const std::vector<TagWrite>& writes)
{
    std::vector<std::string> keys;
    for (const auto& w : writes) keys.push_back(w.uid.value_or("-") + "=" + w.row_key);
    return keys;
}

TEST_P(RegisterTest, WritesBindTagsAndKeepTheirHistory)
{
    EXPECT_FALSE(reg_->lookup("0401"));
    reg_->record(test::sample_write("0401", "4001"), "s1");
    reg_->record(test::sample_write("0402", "4002"), "s1");
    reg_->record(test::sample_write(std::nullopt, "4003"), "s1");
    // The tag moves to another row: the binding follows, the history keeps both.
    reg_->record(test::sample_write("0401", "4004"), "s1");

    const auto tag = reg_->lookup("0401");
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->row_key, "4004");
    EXPECT_EQ(tag->content_hash, "ch-4004");
    EXPECT_EQ(tag->station, "kasse-1");
    EXPECT_EQ(_keys(reg_->tags()), (std::vector<std::string>{"0402=4002", "0401=4004"}));
    EXPECT_EQ(_keys(reg_->history()), (std::vector<std::string>{"0401=4001", "0402=4002", "-=4003", "0401=4004"}));
    EXPECT_EQ(_keys(reg_->history("0401")), (std::vector<std::string>{"0401=4001", "0401=4004"}));
    EXPECT_EQ(_keys(reg_->history("")), (std::vector<std::string>{"-=4003"}));
    EXPECT_TRUE(reg_->tags(std::string("b.lumeva")).empty());

    reg_->mark_current("0402", "lh2", "ch2");
    EXPECT_EQ(reg_->lookup("0402")->content_hash, "ch2");
    EXPECT_EQ(reg_->history().size(), 4u);

    // A second opening finds everything; the schema is made once.
    reg_.reset();
    reg_ = TagRegister::open(place_);
    EXPECT_EQ(reg_->history().size(), 4u);
}

TEST_P(RegisterTest, ClaimsExcludeOtherStationsUntilReleasedOrExpired)
{
    std::string holder;
    EXPECT_TRUE(reg_->claim("a.lumeva", "4001", "s1", 30));
    EXPECT_FALSE(reg_->claim("a.lumeva", "4001", "s2", 30, &holder));
    EXPECT_EQ(holder, "s1");
    EXPECT_TRUE(reg_->claim("a.lumeva", "4001", "s1", 30));  // renewed by its holder
    EXPECT_TRUE(reg_->claim("b.lumeva", "4001", "s2", 30));  // keys are per layout
    reg_->release("a.lumeva", "4001", "s2");                 // not s2's to give back
    EXPECT_FALSE(reg_->claim("a.lumeva", "4001", "s2", 30));
    reg_->release("a.lumeva", "4001", "s1");
    EXPECT_TRUE(reg_->claim("a.lumeva", "4001", "s2", 30));

    // Recording the write gives the writer's claim back.
    reg_->record(test::sample_write("0401", "4001"), "s2");
    EXPECT_TRUE(reg_->claim("a.lumeva", "4001", "s3", 30));

    // A station that died holds its row only until the claim expires.
    EXPECT_TRUE(reg_->claim("a.lumeva", "4002", "dead", 1));
    EXPECT_FALSE(reg_->claim("a.lumeva", "4002", "s1", 30));
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_TRUE(reg_->claim("a.lumeva", "4002", "s1", 30));
}

TEST_P(RegisterTest, UnboundRowsAreHandedOutOnceInTableOrder)
{
    reg_->record(test::sample_write("0402", "k2"), "s0");
    reg_->set_rows("a.lumeva", {"k1", "k2", "k3", "k4"});
    EXPECT_EQ(reg_->unbound_rows("a.lumeva"), 3u);
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s1", 30), "k1");
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s2", 30), "k3");
    // A station asking again gets the row it holds.
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s1", 30), "k1");
    reg_->record(test::sample_write("0401", "k1"), "s1");
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s1", 30), "k4");
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s3", 30), std::nullopt);
    EXPECT_EQ(reg_->unbound_rows("a.lumeva"), 2u);  // k3 and k4: claimed, not bound

    // A failed write gives the row back for the next station.
    reg_->release("a.lumeva", "k3", "s2");
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s3", 30), "k3");

    // Tag 0402 moves from k2 to k4: k2 is free again.
    reg_->record(test::sample_write("0402", "k4"), "s1");
    reg_->release("a.lumeva", "k3", "s3");
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s4", 30), "k2");

    // A new table: rows it lacks are no longer handed out, its own order counts.
    reg_->set_rows("a.lumeva", {"k9", "k3", "k1"});
    EXPECT_EQ(reg_->claim_next_unbound("a.lumeva", "s5", 30), "k9");
    EXPECT_EQ(reg_->unbound_rows("a.lumeva"), 2u);
}

TEST_P(RegisterTest, StationsAskingAtOnceNeverGetTheSameRow)
{
    std::vector<std::string> keys;
    for (int i = 0; i < 40; ++i) keys.push_back("k" + std::to_string(i));
    reg_->set_rows("a.lumeva", keys);
    std::vector<std::vector<std::string>> got(3);
    std::vector<std::thread> stations;
    for (int s = 0; s < 3; ++s) {
        stations.emplace_back([&, s] {
            auto own = TagRegister::open(place_);
            const std::string me = "s" + std::to_string(s);
            while (auto key = own->claim_next_unbound("a.lumeva", me, 30)) {
                got[s].push_back(*key);
                own->record(test::sample_write(me + "-" + *key, *key), me);
            }
        });
    }
    for (auto& t : stations) t.join();
    std::multiset<std::string> all;
    for (const auto& g : got) all.insert(g.begin(), g.end());
    EXPECT_EQ(all.size(), keys.size());
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), keys.size());
    EXPECT_EQ(reg_->history().size(), keys.size());
    EXPECT_EQ(reg_->unbound_rows("a.lumeva"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, RegisterTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST(RegisterPlace, PasswordsAreNeverShown)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"postgresql://anna:geheim@db.example/tags", "postgresql://anna@db.example/tags"},
        {"postgres://anna:ge:heim@db.example:5432/tags?sslmode=require", "postgres://anna@db.example:5432/tags?sslmode=require"},
        {"postgresql://anna@db/tags?password=geheim&sslmode=require", "postgresql://anna@db/tags?sslmode=require"},
        {"postgresql:///tags?host=/run/pg&password=geheim", "postgresql:///tags?host=/run/pg"},
        {"postgresql://db/tags", "postgresql://db/tags"},
        {"/home/anna/register:geheim@x.sqlite", "/home/anna/register:geheim@x.sqlite"},
    };
    for (const auto& [url, shown] : cases) EXPECT_EQ(shown_place(url), shown) << url;
    EXPECT_TRUE(is_postgres_place("postgresql://x"));
    EXPECT_FALSE(is_postgres_place("register.sqlite"));
}

TEST(RegisterPlace, APasswordIsKeptApartAndGoesBackAsAParameter)
{
    struct Case {
        std::string typed, place, password;
    };
    const std::vector<Case> cases = {
        {"postgresql://anna:geheim@db.example/tags", "postgresql://anna@db.example/tags", "geheim"},
        {"postgresql://anna:ge%40h%3Aeim@db/tags", "postgresql://anna@db/tags", "ge@h:eim"},
        {"postgresql://anna@db/tags?password=ge%26heim&sslmode=require", "postgresql://anna@db/tags?sslmode=require",
         "ge&heim"},
        {"postgresql://db/tags", "postgresql://db/tags", ""},
        {"/home/anna/register:geheim@x.sqlite", "/home/anna/register:geheim@x.sqlite", ""},
    };
    for (const auto& c : cases) {
        const PlaceAndPassword parts = split_password(c.typed);
        EXPECT_EQ(parts.place, c.place) << c.typed;
        EXPECT_EQ(parts.password, c.password) << c.typed;
        // Put back, the password reaches the server and the shown place stays without it.
        const std::string url = with_password(parts.place, parts.password);
        EXPECT_EQ(shown_place(url), parts.place) << url;
        EXPECT_EQ(split_password(url).password, c.password) << url;
    }
    EXPECT_EQ(with_password("postgresql://anna@db/tags", "a b&c"), "postgresql://anna@db/tags?password=a%20b%26c");
    EXPECT_EQ(with_password("postgresql:///tags?host=/run/pg", "x"), "postgresql:///tags?host=/run/pg&password=x");
    EXPECT_EQ(with_password("register.sqlite", "x"), "register.sqlite");
}

TEST(RegisterPlace, ALostServerStopsWithAMessageWithoutThePassword)
{
    test::PgCluster cluster;
    if (!cluster.start()) GTEST_SKIP() << cluster.unavailable();
    std::string url = cluster.new_database("lost");
    ASSERT_FALSE(url.empty());
    // The server trusts every local connection, so a password is accepted and ignored.
    url.replace(url.find("lumeva@"), 7, "lumeva:sehrgeheim@");
    auto reg = TagRegister::open(url);
    reg->record(test::sample_write("0401", "k1"), "s1");
    cluster.stop();
    try {
        reg->record(test::sample_write("0402", "k2"), "s1");
        FAIL() << "no failure";
    } catch (const LumevaError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("Register"), std::string::npos) << message;
        EXPECT_EQ(message.find("sehrgeheim"), std::string::npos) << message;
    }
    // An unreachable server is told as such, again without the password.
    try {
        TagRegister::open(url);
        FAIL() << "opened";
    } catch (const LumevaError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("nicht erreichbar"), std::string::npos) << message;
        EXPECT_EQ(message.find("sehrgeheim"), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace lumeva
