// SPDX-License-Identifier: GPL-3.0-or-later
// The register with 100,000 tags bound to the rows of a 100,000-row table.
#include "model/data_table.h"
#include "register/register_db.h"
#include "register/register_place.h"
#include "register/tag_content.h"
#include "register/tag_register.h"
#ifdef LUMEVA_BENCH_POSTGRES
#include "tests/register/pg_cluster.h"
#endif

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumeva;

namespace {

namespace fs = std::filesystem;

// Fills one register per database with TAGS tags and times work on it: lookups, claims with
// records, and the search for stale tags, both in this process and through lumeva-cli. The CSV
// text, the parsed table and the keyed layout table are built once and shared, so the hashes
// stored while filling are those compared later. Each database is filled first, then opened, then
// its benchmarks are registered in the order they are to run. The registers are closed before the
// storage beneath them goes away.
constexpr std::size_t TAGS = 100'000;
// The SQL in _fill spells this name out again in '/shop/regal.lumeva', so the two must change
// together.
const std::string LAYOUT = "regal.lumeva";
// A shelf label showing the table's two fields.
const std::string LAYOUT_BYTES = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {"width": 296, "height": 128},
  "objects": [
    {"type": "text", "x": 4, "y": 4, "text": "{{Name}}", "font_size": 30},
    {"type": "text", "x": 4, "y": 60, "text": "{{Preis}}", "font_size": 40}
  ]
})";

// "04" and ten zero-padded hex digits: 255 gives "0400000000FF". That is 12 characters and the
// terminator, which fits the 16 bytes.
std::string _uid(std::size_t i)
{
    char text[16];
    std::snprintf(text, sizeof text, "04%010zX", i);
    return text;
}

// EAN;Name;Preis with 100,000 rows.
const std::string& _csv()
{
    static const std::string csv = [] {
        std::string text = "EAN;Name;Preis\n";
        for (std::size_t i = 0; i < TAGS; ++i) {
            // Row 91 reads "4000000000091;Artikel 91;1,99". Prices repeat after 90 rows, but the
            // number is unique, which lets the EAN column serve as key.
            text += std::to_string(4000000000000 + i) + ";Artikel " + std::to_string(i) + ";" + std::to_string(i % 90) +
                    ",99\n";
        }
        return text;
    }();
    return csv;
}

const DataTable& _table()
{
    static const DataTable table = parse_data_table(_csv());
    return table;
}

const LayoutTable& _layout_table()
{
    static const LayoutTable table("/shop/" + LAYOUT, LAYOUT_BYTES, {"Name", "Preis"}, _table(), "EAN");
    return table;
}

// Every tag bound to its row, written once; one in ten has a price changed since.
void _fill(const std::string& place)
{
    // The schema first, then the rows straight into it, many to a statement.
    TagRegister::open(place);
    auto db = is_postgres_place(place) ? open_postgres_db(place) : open_sqlite_db(place);
    const LayoutTable& table = _layout_table();
    // One transaction round all 200 statements, so the database commits once and not after each
    // batch.
    DbTransaction t(*db);
    // Must divide TAGS, because the inner loop runs a full batch without checking the end. Each
    // row binds five parameters, so a statement carries 2,500; databases limit that number.
    constexpr std::size_t BATCH = 500;
    for (std::size_t first = 0; first < TAGS; first += BATCH) {
        std::string sql = "INSERT INTO tags (uid, layout, layout_path, layout_hash, key_column, row_key, content_hash,"
                          " bitmap_hash, written_at, reader, station) VALUES ";
        std::vector<DbValue> params;
        for (std::size_t i = first; i < first + BATCH; ++i) {
            // The parameters bound so far, so numbering continues from row to row: the second row
            // of a batch has p = 5 and uses $6 to $10. The order must match the insert into params
            // below.
            const std::size_t p = params.size();
            sql += (i > first ? ", " : "") + std::string("($") + std::to_string(p + 1) + ", $" + std::to_string(p + 2) +
                   ", '/shop/regal.lumeva', $" + std::to_string(p + 3) + ", 'EAN', $" + std::to_string(p + 4) + ", $" +
                   std::to_string(p + 5) + ", 'b', '2026-12-21T10:00:00Z', 'Reader', 'kasse')";
            // Rows 0, 10, 20 and so on store "old" in place of their content hash; these are the
            // 10,000 stale tags that _stale_command expects.
            params.insert(params.end(), {_uid(i), LAYOUT, table.hash(), table.keys()[i],
                                         i % 10 == 0 ? std::string("old") : table.content_hash(i)});
        }
        db->query(sql, params);
    }
    // Committed before the next line opens another connection, which could not see the rows until
    // then and, with SQLite, could not write either.
    t.commit();
    TagRegister::open(place)->set_rows(LAYOUT, table.keys());
}

// One database under test. The place is kept beside the open register because lumeva-cli gets it
// as an argument and opens the register itself.
struct Backend {
    std::string place;
    std::unique_ptr<TagRegister> reg;
};

void _lookup(benchmark::State& state, Backend& b)
{
    // The fixed seed makes each run ask for the same sequence of tags; the remainder below keeps
    // the index under TAGS, so each uid asked for was filled in.
    std::mt19937 random(7);
    std::size_t found = 0;
    for (auto _ : state) {
        const auto tag = b.reg->lookup(_uid(random() % TAGS));
        found += tag.has_value();
    }
    if (static_cast<benchmark::IterationCount>(found) != state.iterations()) state.SkipWithError("a tag was not found");
}

void _claim_and_record(benchmark::State& state, Backend& b)
{
    const LayoutTable& table = _layout_table();
    std::size_t i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so the steps visit every row once before any
        // repeats: 0, 7919, 15838, and at the fourteenth step 102947 wraps to 2947.
        const std::size_t row = (i++ * 7919) % TAGS;
        const std::string& key = table.keys()[row];
        if (!b.reg->claim(LAYOUT, key, "bench", 30)) state.SkipWithError("claim refused");
        TagWrite w;
        w.uid = _uid(row);
        w.layout = LAYOUT;
        w.layout_path = "/shop/" + LAYOUT;
        w.layout_hash = table.hash();
        w.key_column = "EAN";
        w.row_key = key;
        // Replaces the "old" that _fill stored for one row in ten, so the number of stale tags
        // falls as this runs.
        w.content_hash = table.content_hash(row);
        w.bitmap_hash = "b2";
        w.written_at = utc_now_text();
        w.reader = "Reader";
        w.station = "kasse";
        b.reg->record(w, "bench");
    }
}

// What `lumeva-cli tags --stale` does before printing: every tag read and
// compared with its row of the table.
void _stale(benchmark::State& state, Backend& b)
{
    const LayoutTable& table = _layout_table();
    for (auto _ : state) {
        std::size_t stale = 0;
        for (const TagWrite& tag : b.reg->tags()) stale += table.state_of(tag) == LayoutTable::TagState::stale;
        benchmark::DoNotOptimize(stale);
    }
}

// The whole command `lumeva-cli tags --stale LAYOUT TABLE` as a user runs it:
// the layout and the table read, every tag listed with its state.
void _stale_command(benchmark::State& state, const Backend& b, const fs::path& dir)
{
    const fs::path layout = dir / LAYOUT;
    const fs::path csv = dir / "preise.csv";
    const fs::path err = dir / "tags.err";
    // Both temporary streams close at the end of their statements, so the files are complete
    // before the child reads them.
    std::ofstream(layout, std::ios::binary) << LAYOUT_BYTES;
    std::ofstream(csv, std::ios::binary) << _csv();
    const std::vector<std::string> args = {LUMEVA_CLI_EXE, "tags",         "--register", b.place,
                                           "--stale",      layout.string(), csv.string()};
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must stay alive and unchanged until the
    // last spawn.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (auto _ : state) {
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        // Truncated at each start, so after the loop the file holds the messages of the last run
        // only.
        posix_spawn_file_actions_addopen(&files, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = -1;
        const int spawned = posix_spawn(&pid, LUMEVA_CLI_EXE, &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        int status = 0;
        // The order matters: waitpid runs only if the spawn succeeded, and status is examined only
        // once the child has been reaped.
        if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("lumeva-cli tags --stale failed");
            break;
        }
    }
    // One in ten rows changed its price since its tag was written.
    std::ifstream in(err);
    const std::string told((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // "100000 Tags, 10000 veraltet." in whichever language the messages are.
    if (told.rfind("100000 ", 0) != 0 || told.find(", 10000 ") == std::string::npos)
        state.SkipWithError(("unexpected count: " + told).c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // mkdtemp replaces the six X in place, so the string must be writable and afterwards holds the
    // directory's real name.
    std::string pattern = (fs::temp_directory_path() / "lumeva-bench-register-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path dir = pattern;

    // Static, so the lambdas below can use it without capturing it.
    static Backend sqlite;
    sqlite.place = (dir / "register.sqlite").string();
    // Builds the shared tables here, outside any timed loop.
    _layout_table();
    _fill(sqlite.place);
    sqlite.reg = TagRegister::open(sqlite.place);
    benchmark::RegisterBenchmark("Register/sqlite/LookupByUid", [](benchmark::State& s) { _lookup(s, sqlite); });
    benchmark::RegisterBenchmark("Register/sqlite/StaleOf100000Tags", [](benchmark::State& s) { _stale(s, sqlite); })
        ->Unit(benchmark::kMillisecond);
    static fs::path scratch = dir;
    benchmark::RegisterBenchmark("Register/sqlite/TagsStaleCommand",
                                 [](benchmark::State& s) { _stale_command(s, sqlite, scratch); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // Last: its records make tags current, which the staleness runs count.
    benchmark::RegisterBenchmark("Register/sqlite/ClaimAndRecord", [](benchmark::State& s) { _claim_and_record(s, sqlite); });
    // What every update and `tags --stale` does first: the table's rows by key, each key checked.
    benchmark::RegisterBenchmark("Register/KeyedTableOf100000Rows", [](benchmark::State& s) {
        for (auto _ : s) {
            // _table() is already parsed by now, so the time is that of keying and checking the
            // rows, not of reading the CSV.
            const LayoutTable table("/shop/" + LAYOUT, LAYOUT_BYTES, {"Name", "Preis"}, _table(), "EAN");
            benchmark::DoNotOptimize(table.keys().data());
        }
    })->Unit(benchmark::kMillisecond);

#ifdef LUMEVA_BENCH_POSTGRES
    static std::unique_ptr<test::PgCluster> cluster = std::make_unique<test::PgCluster>();
    static Backend postgres;
    if (cluster->start()) {
        postgres.place = cluster->new_database("bench");
        _fill(postgres.place);
        postgres.reg = TagRegister::open(postgres.place);
        benchmark::RegisterBenchmark("Register/postgres/LookupByUid", [](benchmark::State& s) { _lookup(s, postgres); });
        benchmark::RegisterBenchmark("Register/postgres/StaleOf100000Tags", [](benchmark::State& s) { _stale(s, postgres); })
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("Register/postgres/TagsStaleCommand",
                                     [](benchmark::State& s) { _stale_command(s, postgres, scratch); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        // Last again for the same reason. The SQLite records made earlier do not matter here, as
        // this database has its own tags.
        benchmark::RegisterBenchmark("Register/postgres/ClaimAndRecord",
                                     [](benchmark::State& s) { _claim_and_record(s, postgres); });
    } else {
        std::fprintf(stderr, "PostgreSQL skipped: %s\n", cluster->unavailable().c_str());
    }
#endif
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
#ifdef LUMEVA_BENCH_POSTGRES
    // The connection closes before the server it talks to is taken down. If the cluster did not
    // start, reg is null and the reset does nothing.
    postgres.reg.reset();
    cluster.reset();
#endif
    // Closes the SQLite file before its directory is removed.
    sqlite.reg.reset();
    std::error_code ec;
    // With the error code passed, a failed removal does not throw and the run still ends with 0.
    fs::remove_all(dir, ec);
    return 0;
}
