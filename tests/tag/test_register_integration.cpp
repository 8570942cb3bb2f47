// SPDX-License-Identifier: GPL-3.0-or-later
// The register of tags through the real PC/SC stack: virtual tags with UIDs bound
// to their rows by a series and rewritten by update, on a SQLite file and on a
// PostgreSQL server of the test's own shared by two stations.
#include "model/data_table.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "register/register_db.h"
#include "register/tag_register.h"
#include "render/scene.h"
#include "tests/register/pg_cluster.h"
#include "tests/register/watchdog.h"
#include "tests/tag/pcsc_stack.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <thread>

namespace lumeva {
namespace {

namespace fs = std::filesystem;
using test::VIRTUAL_READER_0;
using test::VIRTUAL_READER_1;

// A shelf label: article name and price.
const char* const _LAYOUT = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {"width": 296, "height": 128},
  "objects": [
    {"type": "text", "x": 4, "y": 4, "text": "{{Name}}", "font_size": 30},
    {"type": "text", "x": 4, "y": 60, "text": "{{Preis}} €", "font_size": 40}
  ]
})";

// A hit may overlap the one before, since the search goes on one character after each match: "aa"
// is found twice in "aaa". The tests compare the result with 1 or 2, so a line printed twice fails
// where a plain find would pass.
std::size_t _count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Seconds on the steady clock, whose zero point is arbitrary: only the difference of two calls
// means anything, and a change of the wall clock during a test does not disturb a timeout.
double _now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Waits until the file holds at least n lines (the virtual tag's APDU log: the
// transfer is under way).
bool _wait_for_lines(const fs::path& file, std::size_t n, double timeout = 30)
{
    const double end = _now() + timeout;
    while (_now() < end) {
        // The file is opened anew on each round, so a log that does not exist yet counts as zero
        // lines and what another process has appended since is seen. A last line still without its
        // line feed counts too.
        std::ifstream in(file);
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        if (lines >= n) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Fixture whose tests run in one order: write_table, start_tags, then cli or start_station with
// the arguments from with_table. The files in dir_ and the register are the shared state, and the
// child processes are held until TearDown or until a test clears them.
class RegisterStack : public test::StackTest {
protected:
    RegisterStack() : StackTest("register") {}

    void SetUp() override
    {
        StackTest::SetUp();
        // A skip or a fatal failure in the base's SetUp returns from that function alone, so it
        // has to be asked for here before the set-up goes on.
        if (IsSkipped() || HasFatalFailure()) return;
        layout_ = dir_ / "regal.lumeva";
        data_ = dir_ / "preise.csv";
        register_ = (dir_ / "register.sqlite").string();
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before any process reads it.
        std::ofstream(layout_) << _LAYOUT;
        pcscd_->start();
    }

    // The stations go before the tags they may still be talking to, and both before the base takes
    // its part down. A test that returned early at an ASSERT leaves its children to this.
    void TearDown() override
    {
        stations_.clear();
        tags_.clear();
        StackTest::TearDown();
    }

    // Replaces the whole table, and the file is closed when the call returns. A later command or
    // picture_of therefore sees the new prices, while the register still knows what was written
    // from the old ones.
    void write_table(const std::string& csv) { std::ofstream(data_) << csv; }

    // The picture the row with that key gives now.
    RgbImage picture_of(const std::string& key)
    {
        // Layout and table are read from disk on each call, so the picture follows the last
        // write_table: once bread has changed from 1,49 to 1,29, key 4002 gives the picture with
        // 1,29. The key is compared with the first column, so tables must keep the key column in
        // front.
        const ObjectStore store = store_from_document(read_layout_file(layout_));
        const DataTable table = read_data_table(data_);
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            if (table.rows[row][0] == key) return compose_scene(fill_layout_fields(store, table, row));
        }
        // An ASSERT cannot be used in a function that returns a value. The failure is recorded
        // here, and the picture of one pixel merely lets the caller go on.
        ADD_FAILURE() << "no row " << key;
        return RgbImage(1, 1, 0);
    }

    // Virtual tags laid on the reader at that port, one after the other.
    void start_tags(int port, const std::string& prefix, std::vector<std::string> options, bool wait = true)
    {
        // The virtual tag puts the number of the tag in place of {n}, counted from 1 in the order
        // they are laid on. A picture file thus tells which tag was written, and a missing one
        // that its tag was not.
        std::vector<std::string> argv = {LUMEVA_VIRTUAL_TAG_EXE, "--pause", "1",
                                         "--png", (dir_ / (prefix + "-{n}.png")).string(),
                                         "--log", (dir_ / (prefix + ".log")).string(),
                                         "--port", std::to_string(port)};
        argv.insert(argv.end(), options.begin(), options.end());
        tags_.push_back(std::make_unique<test::ChildProcess>(argv, dir_ / (prefix + ".out")));
        // The wait asks for the reader names of the test's own pcscd, which stand for the base
        // port and the one after it. Tags meant for another pcscd have to pass wait = false, as
        // these names say nothing about them.
        if (wait && port - test::virtual_reader_port() <= 1) {
            ASSERT_TRUE(test::wait_for_card(port == test::virtual_reader_port() ? VIRTUAL_READER_0 : VIRTUAL_READER_1,
                                            true))
                << test::read_text(dir_ / (prefix + ".out"));
        }
    }

    test::CommandResult cli(std::vector<std::string> args)
    {
        args.insert(args.begin(), LUMEVA_CLI_EXE);
        return test::run_command(args, dir_);
    }

    // Series and update get the same key column and register through this, so that an update finds
    // the bindings a series made. register_ is read at the time of the call, after SetUp has
    // settled which database it names.
    std::vector<std::string> with_table(const std::string& command, std::vector<std::string> extra)
    {
        std::vector<std::string> args = {command, layout_.string(), data_.string(), "--key", "EAN",
                                         "--register", register_};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    // uid -> key as `tags --json` tells it.
    std::map<std::string, std::string> bindings()
    {
        const auto r = cli({"tags", "--register", register_, "--json"});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        std::map<std::string, std::string> result;
        // The JSON library throws when a null is turned into a string, so an entry without a UID
        // would fail the test here instead of showing up under an empty one.
        for (const auto& entry : nlohmann::json::parse(r.out)) result[entry["uid"]] = entry["key"];
        return result;
    }

    // A station in the background: lumeva-cli with these arguments.
    test::ChildProcess& start_station(const std::string& name, std::vector<std::string> args)
    {
        args.insert(args.begin(), LUMEVA_CLI_EXE);
        stations_.push_back(std::make_unique<test::ChildProcess>(args, dir_ / (name + ".out")));
        // The reference points to an object on the heap owned by stations_, so it stays valid when
        // further stations are added, until TearDown clears the list.
        return *stations_.back();
    }

    fs::path layout_;
    fs::path data_;
    // The value handed to --register: a path to a SQLite file here, replaced in StationsStack by
    // what the cluster returns for its new database.
    std::string register_;
    std::vector<std::unique_ptr<test::ChildProcess>> stations_;
    // The tests clear this list before they lay on a second round of tags, so tags_[0] is the
    // first process of the current round.
    std::vector<std::unique_ptr<test::ChildProcess>> tags_;
};

TEST_F(RegisterStack, ASeriesBindsTagsAndAnUpdateRewritesOnlyTheStaleOnes)
{
    write_table("EAN;Name;Preis\n4001;Käse;2,99\n4002;Brot;1,49\n4003;Milch;0,99\n");
    // UIDs count up from the given one: 04A000, 04A001 and 04A002 for the three tags, which the
    // series meets in the order of the rows.
    start_tags(test::virtual_reader_port(), "series", {"--tags", "3", "--uid", "04A000"});
    const auto s = cli(with_table("series", {"--quiet"}));
    ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
    for (int i = 0; i < 3; ++i) {
        // The searched text stops after the reader's name because the duration that follows
        // differs from run to run.
        EXPECT_EQ(_count(s.out, "Zeile " + std::to_string(i + 1) + " von 3: geschrieben (Tag 04A00" + std::to_string(i) +
                                    ", " + VIRTUAL_READER_0),
                  1u)
            << s.out;
    }
    EXPECT_EQ(bindings(), (std::map<std::string, std::string>{{"04A000", "4001"}, {"04A001", "4002"}, {"04A002", "4003"}}));

    // Bread gets cheaper: its tag alone is stale.
    write_table("EAN;Name;Preis\n4001;Käse;2,99\n4002;Brot;1,29\n4003;Milch;0,99\n");
    // Staleness is worked out against the table as it is now: rows 4001 and 4003 are unchanged and
    // count as current, 4002 was written with 1,49 and now says 1,29.
    const auto before = cli({"tags", "--register", register_, "--stale", layout_.string(), data_.string()});
    ASSERT_EQ(before.exit_code, 0) << before.err;
    EXPECT_EQ(_count(before.out, "\taktuell\n"), 2u) << before.out;
    EXPECT_EQ(_count(before.out, "04A001\tregal.lumeva\t4002\t"), 1u) << before.out;
    EXPECT_EQ(_count(before.out, "\tveraltet\n"), 1u) << before.out;
    EXPECT_NE(before.err.find("3 Tags, 1 veraltet."), std::string::npos) << before.err;

    // Laid on in another order, with a stranger first: only bread is written.
    ASSERT_EQ(tags_[0]->wait(10), std::optional<int>(0));
    // The first process has ended by now, and the reader must also report its card as gone.
    // Otherwise the wait in start_tags could be met by the old card before a new tag is there.
    tags_.clear();
    ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));
    // The stranger is picture 1, 04A002 is picture 2 and 04A001 picture 3, whatever rows they are
    // bound to. --take-idle is passed in the tests whose list holds tags that the update leaves
    // unwritten.
    start_tags(test::virtual_reader_port(), "update",
               {"--tags", "3", "--uid-list", "0BAD01,04A002,04A001", "--take-idle", "2"});
    const auto u = cli(with_table("update", {"--quiet"}));
    ASSERT_EQ(u.exit_code, 0) << u.out << u.err;
    EXPECT_EQ(_count(u.out, "Tag 0BAD01: unbekannt"), 1u) << u.out;
    EXPECT_EQ(_count(u.out, "Tag 04A002: aktuell (Schlüssel 4003)"), 1u) << u.out;
    EXPECT_EQ(_count(u.out, "Tag 04A001: Schlüssel 4002 geschrieben (" + VIRTUAL_READER_0), 1u) << u.out;
    // The update ends by itself with exit code 0 once no bound tag is stale, without being told
    // how many tags will come.
    EXPECT_NE(u.err.find("Noch veraltet: 0 Tags."), std::string::npos) << u.err;
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "update-3.png", picture_of("4002")), 0);
    EXPECT_FALSE(fs::exists(dir_ / "update-2.png"));

    TagRegister reg(open_sqlite_db(register_));
    // Three writes by the series and one by the update. The tags found current or unknown add no
    // entry.
    EXPECT_EQ(reg.history().size(), 4u);
    EXPECT_EQ(reg.history("04A001").size(), 2u);
}

TEST_F(RegisterStack, TagsWithoutUidAreRecordedByTimeAndReaderAndNamedAsSuch)
{
    write_table("EAN;Name;Preis\n4001;Käse;2,99\n4002;Brot;1,49\n");
    // The first tag answers GET DATA with 6A 81.
    start_tags(test::virtual_reader_port(), "series", {"--tags", "2", "--uid-list", ",04D001"});
    const auto s = cli(with_table("series", {"--quiet"}));
    ASSERT_EQ(s.exit_code, 0) << s.out << s.err;
    // Without a UID the parenthesis opens straight with the reader; for the second tag its UID
    // stands in front. The empty entry before the comma in the list is what makes the first tag
    // one without UID.
    EXPECT_EQ(_count(s.out, "Zeile 1 von 2: geschrieben (" + VIRTUAL_READER_0), 1u) << s.out;
    EXPECT_EQ(_count(s.out, "Zeile 2 von 2: geschrieben (Tag 04D001, "), 1u) << s.out;
    EXPECT_NE(s.err.find("1 Tag ohne Kennung: das Register kennt ihn nur nach Zeit und Reader"), std::string::npos)
        << s.err;
    // A write without UID is no binding: row 4001 is on a tag, yet the list of tags holds the
    // other one alone.
    EXPECT_EQ(bindings(), (std::map<std::string, std::string>{{"04D001", "4002"}}));
    {
        // The block ends the test's own use of the register before the update below works on it.
        TagRegister reg(open_sqlite_db(register_));
        // An empty string asks for the writes without a UID, while a call without an argument
        // gives the whole history.
        const std::vector<TagWrite> plain = reg.history("");
        ASSERT_EQ(plain.size(), 1u);
        EXPECT_FALSE(plain[0].uid);
        EXPECT_EQ(plain[0].reader, VIRTUAL_READER_0);
        EXPECT_EQ(plain[0].row_key, "4001");
    }
    ASSERT_EQ(tags_[0]->wait(10), std::optional<int>(0));
    tags_.clear();
    ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));

    // Both prices change: the update finds no row for the tag without UID and says
    // so, and writes the other.
    write_table("EAN;Name;Preis\n4001;Käse;3,49\n4002;Brot;1,29\n");
    start_tags(test::virtual_reader_port(), "update", {"--tags", "2", "--uid-list", ",04D001", "--take-idle", "2"});
    const auto u = cli(with_table("update", {"--quiet"}));
    ASSERT_EQ(u.exit_code, 0) << u.out << u.err;
    EXPECT_EQ(_count(u.out, "Tag ohne Kennung: kann keiner Zeile zugeordnet werden"), 1u) << u.out;
    EXPECT_EQ(_count(u.out, "Tag 04D001: Schlüssel 4002 geschrieben"), 1u) << u.out;
    // The tag without UID was laid on first, so a picture 1 would mean that the update had guessed
    // a row for it.
    EXPECT_FALSE(fs::exists(dir_ / "update-1.png"));
}

TEST_F(RegisterStack, AForcedUpdateRewritesCurrentTagsAndEndsOnceEachIsWrittenAgain)
{
    write_table("EAN;Name;Preis\n4001;Käse;2,99\n4002;Brot;1,49\n");
    start_tags(test::virtual_reader_port(), "series", {"--tags", "2", "--uid", "04C000"});
    // The exit code is enough here: the series only has to leave two bound, current tags behind.
    ASSERT_EQ(cli(with_table("series", {"--quiet"})).exit_code, 0);
    ASSERT_EQ(tags_[0]->wait(10), std::optional<int>(0));
    tags_.clear();
    ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));

    // Nothing is stale, yet each tag laid on is written once more.
    start_tags(test::virtual_reader_port(), "forced", {"--tags", "2", "--uid-list", "04C001,04C000"});
    const auto f = cli(with_table("update", {"--quiet", "--force"}));
    ASSERT_EQ(f.exit_code, 0) << f.out << f.err;
    EXPECT_EQ(_count(f.out, "Tag 04C001: Schlüssel 4002 geschrieben"), 1u) << f.out;
    EXPECT_EQ(_count(f.out, "Tag 04C000: Schlüssel 4001 geschrieben"), 1u) << f.out;
    // With --force no tag is passed over as current, although both rows are unchanged.
    EXPECT_NE(f.err.find("2 geschrieben, 0 aktuell"), std::string::npos) << f.err;
    // The stale count is zero from the start and cannot end a forced run. The second count, of
    // tags not yet written again, is the one that has to come down to zero.
    EXPECT_NE(f.err.find("Noch veraltet: 0 Tags; 0 Tags noch nicht neu geschrieben."), std::string::npos) << f.err;
    // 04C001 is laid on first but bound to the second row, so picture 1 must show bread: the
    // binding chooses the row, not the order of the tags.
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "forced-1.png", picture_of("4002")), 0);
    TagRegister reg(open_sqlite_db(register_));
    EXPECT_EQ(reg.history().size(), 4u);
}

TEST_F(RegisterStack, AnUpdateKilledDuringTheTransferLeavesTheRowStale)
{
    write_table("EAN;Name;Preis\n4001;Käse;2,99\n");
    start_tags(test::virtual_reader_port(), "first", {"--tags", "1", "--uid", "04B000"});
    ASSERT_EQ(cli(with_table("series", {"--quiet"})).exit_code, 0);
    ASSERT_EQ(tags_[0]->wait(10), std::optional<int>(0));
    tags_.clear();
    ASSERT_TRUE(test::wait_for_card(VIRTUAL_READER_0, false));

    write_table("EAN;Name;Preis\n4001;Käse;3,49\n");
    // This tag stays on the reader when the station dies, so the second update below meets the
    // same tag, and the first complete picture is still number 1.
    start_tags(test::virtual_reader_port(), "stays", {"--uid", "04B000"});
    // The short claim keeps the test short: the row is reserved for the station while it writes,
    // and nobody is left to release it after SIGKILL.
    auto& station = start_station("killed", with_table("update", {"--quiet", "--claim-seconds", "2"}));
    // The GET DATA and the header, then ten picture frames: killed in the middle.
    ASSERT_TRUE(_wait_for_lines(dir_ / "stays.log", 12)) << test::read_text(dir_ / "killed.out");
    ::kill(station.pid(), SIGKILL);
    // Waits until the killed process is really gone, so that it cannot touch the register while
    // the test looks into it. Death by a signal is expected, hence no check of the result.
    station.wait(10);

    {
        auto db = open_sqlite_db(register_);
        // SQLite answers with the single row "ok" when the file is sound; the query needs the bare
        // connection, which is handed to TagRegister afterwards.
        EXPECT_EQ(db->query("PRAGMA integrity_check").at(0).at(0), "ok");
        TagRegister reg(std::move(db));
        // The one entry is that of the series. A write enters the history when it is complete, so
        // the broken transfer has left none.
        EXPECT_EQ(reg.history().size(), 1u);
    }
    // The last recorded write still carries 2,99 against 3,49 in the table, so the tag is listed
    // as stale although part of the new picture was already sent.
    const auto stale = cli({"tags", "--register", register_, "--stale", layout_.string(), data_.string()});
    EXPECT_EQ(_count(stale.out, "\tveraltet\n"), 1u) << stale.out;

    // The dead station's claim runs out; the next update writes the row.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    // The pause of 2100 ms began after the station was gone, so it outlasts a claim of 2 s however
    // late that was taken.
    const auto again = cli(with_table("update", {"--quiet"}));
    ASSERT_EQ(again.exit_code, 0) << again.out << again.err;
    EXPECT_EQ(_count(again.out, "Tag 04B000: Schlüssel 4001 geschrieben"), 1u) << again.out;
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "stays-1.png", picture_of("4001")), 0);
}

// Two stations on one PostgreSQL register.
class StationsStack : public RegisterStack {
protected:
    void SetUp() override
    {
        RegisterStack::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        cluster_ = std::make_unique<test::PgCluster>();
        // Without a usable PostgreSQL on the machine the test is skipped with the cluster's
        // reason, not failed.
        if (!cluster_->start()) GTEST_SKIP() << cluster_->unavailable();
        // From here on the helpers of the base class work on the shared server, since they all
        // take the register from this field.
        register_ = cluster_->new_database("stations");
        ASSERT_FALSE(register_.empty());
    }
    // The groups are stopped first because namespaced_ points into stations_, which the base
    // clears. The server goes last, as the stations are its clients. This also runs after a
    // skipped SetUp, when the lists are empty and cluster_ may be null.
    void TearDown() override
    {
        // A station's script, its pcscd and its command line, all at once.
        for (auto& station : namespaced_) station->stop_group(10.0);
        namespaced_watchdogs_.clear();
        RegisterStack::TearDown();
        cluster_.reset();
    }

    // A station with a pcscd of its own in a mount namespace of its own, whose
    // two virtual readers listen on port and port + 1. The station's process id
    // is written to PIDFILE, so it can be killed alone.
    test::ChildProcess& start_namespaced_station(const std::string& name, int port, std::vector<std::string> args)
    {
        const fs::path conf = dir_ / (name + "-readers");
        fs::create_directories(conf);
        // Room for "0x", four digits and the closing zero, seven characters in all; port 35964
        // becomes 0x8C7C.
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X", port);
        std::ofstream(conf / "vpcd") << "FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME   /dev/null:" << hex
                                     << "\nLIBPATH      /usr/lib/pcsc/drivers/serial/libifdvpcd.so\nCHANNELID    " << hex
                                     << "\n";
        // Each argument is put in single quotes for the shell, so spaces and most special
        // characters pass unchanged. An argument must not hold a single quote itself.
        std::string cli = std::string("'") + LUMEVA_CLI_EXE + "'";
        for (const auto& a : args) cli += " '" + a + "'";
        // The tmpfs hides the first pcscd's socket, so both programs started here meet on a new
        // one. The loop waits for both readers, at least 10 s (200 rounds of 0.05 s), before it
        // gives up with 91; 90 means the mount failed. The command line runs in the background to
        // make its process id known, and its exit code becomes the script's, which is what the
        // test waits for.
        const std::string script =
            "mount -t tmpfs tmpfs /run/pcscd || exit 90\n"
            "/usr/sbin/pcscd --foreground --config '" + conf.string() + "' >'" + (dir_ / (name + "-pcscd.out")).string() +
            "' 2>&1 &\n"
            "P=$!\n"
            "i=0\n"
            "until [ \"$('" + std::string(LUMEVA_CLI_EXE) + "' readers 2>/dev/null | grep -c 'Virtual PCD')\" -ge 2 ]; do\n"
            "  i=$((i+1)); [ $i -gt 200 ] && { kill $P; exit 91; }; sleep 0.05\n"
            "done\n" +
            cli + " &\n"
            "C=$!\n"
            "echo $C >'" + (dir_ / (name + ".pid")).string() + "'\n"
            "wait $C; rc=$?\n"
            "kill $P; wait $P\n"
            "exit $rc\n";
        // Private propagation keeps the mount over /run/pcscd inside this namespace; the test and
        // the first pcscd go on seeing their own socket.
        stations_.push_back(std::make_unique<test::ChildProcess>(
            std::vector<std::string>{"/usr/bin/unshare", "--mount", "--propagation", "private", "/bin/sh", "-c", script},
            dir_ / (name + ".out")));
        test::ChildProcess& station = *stations_.back();
        namespaced_.push_back(&station);
        // The script ends when the test process dies, its pcscd and its command
        // line would not: the script's process group goes with the test.
        const std::string group = std::to_string(station.pid());
        // A negative number names a process group, and the "--" keeps kill from reading it as an
        // option. The group has 3 s to end after TERM before KILL follows.
        namespaced_watchdogs_.push_back(std::make_unique<test::Watchdog>(
            "kill -s TERM -- -" + group + " 2>/dev/null; sleep 3; kill -s KILL -- -" + group + " 2>/dev/null"));
        return station;
    }

    std::unique_ptr<test::PgCluster> cluster_;
    // Not owned: the objects belong to stations_, and these pointers are used before that list is
    // cleared.
    std::vector<test::ChildProcess*> namespaced_;
    std::vector<std::unique_ptr<test::Watchdog>> namespaced_watchdogs_;
};

TEST_F(StationsStack, TwoStationsWithTwoReadersEachWriteEveryRowOnce)
{
    write_table("EAN;Name;Preis\n1;Käse;2,99\n2;Brot;1,49\n3;Milch;0,99\n4;Butter;1,99\n5;Tee;3,49\n6;Salz;0,59\n");
    const int own = test::virtual_reader_port();
    // Clearing the lowest bit gives an even port, 40001 becoming 40000, with its odd neighbour for
    // the second reader.
    const int other = test::free_port() & ~1;  // two ports side by side
    start_tags(own, "a", {"--tags", "2", "--uid", "0A0001"});
    start_tags(own + 1, "b", {"--tags", "1", "--uid", "0B0001"});
    start_tags(other, "c", {"--tags", "2", "--uid", "0C0001"}, false);
    start_tags(other + 1, "d", {"--tags", "1", "--uid", "0D0001"}, false);
    // Both stations get identical arguments, so nothing but the register keeps them from choosing
    // the same row. Six tags stand against six rows: a row written twice would leave another
    // without a tag.
    const std::vector<std::string> update =
        with_table("update", {"--all-readers", "--bind-new", "--quiet", "--claim-seconds", "10"});
    auto& one = start_station("one", update);
    auto& two = start_namespaced_station("two", other, update);
    // The texts are gathered when an expectation fails, as gtest evaluates what is streamed to it
    // in that case alone.
    auto outputs = [&] {
        std::string all;
        for (const char* name : {"one", "two", "two-pcscd", "a", "b", "c", "d"}) {
            all += std::string("--- ") + name + "\n" + test::read_text(dir_ / (std::string(name) + ".out"));
        }
        return all;
    };
    EXPECT_EQ(one.wait(90), std::optional<int>(0)) << outputs();
    EXPECT_EQ(two.wait(90), std::optional<int>(0)) << outputs();

    TagRegister reg(open_postgres_db(register_));
    const auto history = reg.history();
    // Six entries together with six different keys below mean that each row was written exactly
    // once.
    ASSERT_EQ(history.size(), 6u);
    std::set<std::string> keys, prefixes;
    for (const auto& w : history) {
        keys.insert(w.row_key);
        prefixes.insert(w.uid->substr(0, 2));
    }
    EXPECT_EQ(keys, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
    // One prefix per virtual reader: all four readers of the two stations took part.
    EXPECT_EQ(prefixes, (std::set<std::string>{"0A", "0B", "0C", "0D"}));
    // Each tag shows the row it is bound to.
    const std::map<std::string, std::string> pngs = {{"0A0001", "a-1"}, {"0A0002", "a-2"}, {"0B0001", "b-1"},
                                                     {"0C0001", "c-1"}, {"0C0002", "c-2"}, {"0D0001", "d-1"}};
    // An unexpected UID makes pngs.at throw, which fails the test as well.
    for (const auto& tag : reg.tags()) {
        EXPECT_EQ(test::tag_picture_mismatches(dir_ / (pngs.at(*tag.uid) + ".png"), picture_of(tag.row_key)), 0)
            << *tag.uid;
    }
}

TEST_F(StationsStack, AStationKilledMidWriteLeavesItsRowToTheOther)
{
    write_table("EAN;Name;Preis\n1;Käse;2,99\n2;Brot;1,49\n3;Milch;0,99\n");
    start_tags(test::virtual_reader_port() + 1, "dies", {"--uid", "0C0001"});
    auto& dying = start_station("dying", with_table("update", {"--reader", VIRTUAL_READER_1, "--bind-new", "--quiet",
                                                                "--claim-seconds", "3"}));
    // Twelve lines in the log mean that the picture is being transferred, so the station holds its
    // claim and has not yet recorded the write.
    ASSERT_TRUE(_wait_for_lines(dir_ / "dies.log", 12)) << test::read_text(dir_ / "dying.out");
    ::kill(dying.pid(), SIGKILL);
    dying.wait(10);

    start_tags(test::virtual_reader_port(), "lives", {"--tags", "3", "--uid", "0A0001"});
    // There is no pause before this start, unlike in the SQLite test: the dead station's claim may
    // still hold, and the update itself has to last until that row is free. --reader keeps it off
    // the other reader, where the half-written tag still lies.
    const auto r = cli(with_table("update", {"--reader", VIRTUAL_READER_0, "--bind-new", "--quiet", "--claim-seconds", "3"}));
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    TagRegister reg(open_postgres_db(register_));
    const auto history = reg.history();
    ASSERT_EQ(history.size(), 3u);
    std::set<std::string> keys;
    for (const auto& w : history) {
        keys.insert(w.row_key);
        EXPECT_EQ(w.uid->substr(0, 2), "0A");
    }
    EXPECT_EQ(keys, (std::set<std::string>{"1", "2", "3"}));
    // The interrupted write has bound nothing, so the tag is still unknown to the register.
    EXPECT_FALSE(reg.lookup("0C0001"));
}

TEST_F(StationsStack, AStoppedServerEndsTheStationsWithAMessage)
{
    // Five rows, so that work is left for both stations when the server stops after the first
    // write.
    write_table("EAN;Name;Preis\n1;Käse;2,99\n2;Brot;1,49\n3;Milch;0,99\n4;Butter;1,99\n5;Tee;3,49\n");
    start_tags(test::virtual_reader_port(), "a", {"--tags", "3", "--uid", "0A0001"});
    start_tags(test::virtual_reader_port() + 1, "b", {"--tags", "3", "--uid", "0B0001"});
    auto& one = start_station("one", with_table("update", {"--reader", VIRTUAL_READER_0, "--bind-new", "--quiet"}));
    auto& two = start_station("two", with_table("update", {"--reader", VIRTUAL_READER_1, "--bind-new", "--quiet"}));
    // Once the first tag is written, the server goes away.
    {
        TagRegister reg(open_postgres_db(register_));
        const double end = _now() + 30;
        while (reg.history().empty() && _now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Tells a loop that ran out of time from one that saw a write; without it the server could
        // be stopped before any station had worked.
        ASSERT_FALSE(reg.history().empty());
    }
    cluster_->stop();
    const double stopped = _now();
    // Exit code 1 is a regular end with an error, not death by a signal or a station that hangs.
    EXPECT_EQ(one.wait(30), std::optional<int>(1));
    EXPECT_EQ(two.wait(30), std::optional<int>(1));
    // Each wait may take 30 s, so the tighter limit for both stations together is checked on its
    // own.
    EXPECT_LT(_now() - stopped, 15.0);
    for (const char* name : {"one", "two"}) {
        const std::string out = test::read_text(dir_ / (std::string(name) + ".out"));
        EXPECT_NE(out.find("Register"), std::string::npos) << out;
        // Two wordings are accepted, a lost connection and a server out of reach, because the stop
        // can catch a station at different points of its work.
        EXPECT_TRUE(out.find("verloren") != std::string::npos || out.find("nicht erreichbar") != std::string::npos)
            << out;
    }
}

}  // namespace
}  // namespace lumeva
