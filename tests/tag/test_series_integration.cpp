// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-cli series through the real PC/SC stack: pcscd with the virtual reader
// driver and virtual tags that are laid on and taken off, one picture per tag.
#include "model/data_table.h"
#include "model/layout_fields.h"
#include "model/layout_file.h"
#include "render/scene.h"
#include "tests/tag/pcsc_stack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <csignal>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

namespace lumeva {
namespace {

namespace fs = std::filesystem;
using test::VIRTUAL_READER_0;
using test::VIRTUAL_READER_1;

// A name badge: the name as text, the number as a Code 39 barcode.
const char* const _LAYOUT = R"({
  "format": "lumeva-layout",
  "version": 2,
  "display": {"width": 296, "height": 128},
  "objects": [
    {"type": "text", "x": 4, "y": 4, "text": "{{Name}}", "font_size": 30},
    {"type": "barcode", "x": 4, "y": 60, "width": 160, "height": 60, "content": "{{Nr}}", "barcode_type": "code39"}
  ]
})";

const char* const _DATA = "Name;Nr\nKäse;A1\nBrot;B22\nÄpfel;C3\nMilch;D44\n";

std::size_t _count(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

class SeriesStack : public test::StackTest {
protected:
    SeriesStack() : StackTest("series") {}

    void SetUp() override
    {
        StackTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        layout_ = dir_ / "badge.lumeva";
        data_ = dir_ / "names.csv";
        pcscd_->start();
    }

    void TearDown() override
    {
        tags_.clear();
        StackTest::TearDown();
    }

    // Writes the layout and the first rows of the table; returns the pictures the
    // rows must give.
    std::vector<RgbImage> write_series(std::size_t rows, const char* layout = _LAYOUT)
    {
        std::ofstream(layout_) << layout;
        std::istringstream all(_DATA);
        std::string data, line;
        for (std::size_t i = 0; i <= rows && std::getline(all, line); ++i) data += line + "\n";
        std::ofstream(data_) << data;
        const ObjectStore store = store_from_document(read_layout_file(layout_));
        const DataTable table = read_data_table(data_);
        std::vector<RgbImage> pictures;
        for (std::size_t row = 0; row < table.rows.size(); ++row) {
            pictures.push_back(compose_scene(fill_layout_fields(store, table, row)));
        }
        return pictures;
    }

    // A virtual tag that lays `count` tags on the reader at the port's offset, one
    // after the other, writing their pictures as PREFIX-N.png.
    void start_tags(int reader, int count, const std::string& prefix, std::vector<std::string> extra = {})
    {
        std::vector<std::string> argv = {LUMEVA_VIRTUAL_TAG_EXE,
                                         "--tags", std::to_string(count), "--pause", "1",
                                         "--png", (dir_ / (prefix + "-{n}.png")).string(),
                                         "--log", (dir_ / (prefix + ".log")).string(),
                                         "--port", std::to_string(test::virtual_reader_port() + reader)};
        argv.insert(argv.end(), extra.begin(), extra.end());
        tags_.push_back(std::make_unique<test::ChildProcess>(argv, dir_ / (prefix + ".out")));
        ASSERT_TRUE(test::wait_for_card(reader == 0 ? VIRTUAL_READER_0 : VIRTUAL_READER_1, true))
            << test::read_text(dir_ / (prefix + ".out"));
    }

    test::CommandResult series(std::vector<std::string> extra)
    {
        std::vector<std::string> argv = {LUMEVA_CLI_EXE, "series", layout_.string(), data_.string()};
        argv.insert(argv.end(), extra.begin(), extra.end());
        return test::run_command(argv, dir_);
    }

    // The results log, read as a table.
    DataTable log_table(const std::vector<std::string>& extra_columns = {}) const
    {
        const DataTable log = read_data_table(dir_ / "results.csv");
        std::vector<std::string> header = {"row", "reader", "result", "time", "seconds", "message"};
        header.insert(header.end(), extra_columns.begin(), extra_columns.end());
        EXPECT_EQ(log.columns, header);
        for (const auto& line : log.rows) {
            EXPECT_TRUE(std::regex_match(line[3], std::regex("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ")))
                << line[3];
            EXPECT_TRUE(std::regex_match(line[4], std::regex("\\d+\\.\\d"))) << line[4];
        }
        return log;
    }

    // The results log's lines after the header, as (row, reader, result).
    std::vector<std::vector<std::string>> log_lines() const
    {
        std::vector<std::vector<std::string>> lines;
        for (const auto& line : log_table().rows) lines.push_back({line[0], line[1], line[2]});
        return lines;
    }

    fs::path layout_;
    fs::path data_;
    std::vector<std::unique_ptr<test::ChildProcess>> tags_;
};

TEST_F(SeriesStack, ThreeRowsOnOneReaderGiveThreeFilledPictures)
{
    const std::vector<RgbImage> expected = write_series(3);
    start_tags(0, 3, "tag");
    const auto r = series({"--log", (dir_ / "results.csv").string(), "--log-columns", "Nr,Name"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    const std::regex line("Zeile ([123]) von 3: geschrieben \\(" + VIRTUAL_READER_0 + ", \\d+,\\d s\\)");
    std::istringstream out(r.out);
    std::string text;
    std::vector<std::string> rows;
    std::smatch m;
    while (std::getline(out, text)) {
        ASSERT_TRUE(std::regex_match(text, m, line)) << text;
        rows.push_back(m[1]);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(_count(r.err, "Tag von " + VIRTUAL_READER_0 + " abnehmen …"), 2u) << r.err;
    EXPECT_NE(r.err.find("3 von 3 Zeilen geschrieben."), std::string::npos) << r.err;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(test::tag_picture_mismatches(dir_ / ("tag-" + std::to_string(i + 1) + ".png"), expected[i]), 0)
            << "row " << i + 1;
    }
    // Each line with the row's article number and name.
    const DataTable log = log_table({"Nr", "Name"});
    const DataTable data = read_data_table(data_);
    ASSERT_EQ(log.rows.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& l = log.rows[i];
        EXPECT_EQ((std::vector<std::string>{l[0], l[1], l[2], l[5], l[6], l[7]}),
                  (std::vector<std::string>{std::to_string(i + 1), VIRTUAL_READER_0, "written", "", data.rows[i][1],
                                            data.rows[i][0]}));
        // A write takes its 3.65 s of pauses at least.
        EXPECT_GE(std::stod(l[4]), 3.6) << l[4];
    }
    EXPECT_EQ(tags_[0]->wait(10), std::optional<int>(0));
}

TEST_F(SeriesStack, BothReadersWriteEveryRowExactlyOnce)
{
    const std::vector<RgbImage> expected = write_series(4);
    start_tags(0, 2, "a");
    start_tags(1, 2, "b");
    const auto r = series({"--all-readers", "--log", (dir_ / "results.csv").string(), "--quiet"});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    for (int row = 1; row <= 4; ++row) {
        EXPECT_EQ(_count(r.out, "Zeile " + std::to_string(row) + " von 4: geschrieben"), 1u) << r.out;
    }
    EXPECT_EQ(_count(r.out, "fehlgeschlagen"), 0u) << r.out;
    // The log says which reader wrote which row: its k-th row is that reader's tag k.
    std::map<std::string, int> tags_used;
    std::set<std::string> rows;
    for (const auto& entry : log_lines()) {
        ASSERT_EQ(entry.size(), 3u);
        EXPECT_EQ(entry[2], "written");
        rows.insert(entry[0]);
        const std::string prefix = entry[1] == VIRTUAL_READER_0 ? "a" : "b";
        const int tag = ++tags_used[prefix];
        const std::size_t row = std::stoul(entry[0]);
        ASSERT_TRUE(row >= 1 && row <= 4);
        EXPECT_EQ(test::tag_picture_mismatches(dir_ / (prefix + "-" + std::to_string(tag) + ".png"), expected[row - 1]),
                  0)
            << "row " << row << " on " << entry[1];
    }
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(tags_used["a"], 2);
    EXPECT_EQ(tags_used["b"], 2);
}

// What a terminal shows after the bytes: lines of characters (UTF-8 kept whole),
// with carriage return, line feed, erase to the end of the line (ESC [ K), erase
// to the end of the screen (ESC [ J) and cursor up (ESC [ n A). Calls seen with
// the screen after every erase, which is when a line is complete.
class Screen {
public:
    explicit Screen(std::function<void(const std::vector<std::string>&)> seen) : seen_(std::move(seen)) {}

    void feed(const std::string& bytes)
    {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const char c = bytes[i];
            if (c == '\r') {
                column_ = 0;
            } else if (c == '\n') {
                ++row_;
                column_ = 0;
            } else if (c == '\033' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                std::size_t end = i + 2;
                while (end < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[end]))) ++end;
                const int n = end > i + 2 ? std::stoi(bytes.substr(i + 2, end - i - 2)) : 1;
                const char op = end < bytes.size() ? bytes[end] : '?';
                if (op == 'A') row_ = std::max(0, row_ - n);
                if (op == 'K') _line().resize(std::min(_line().size(), column_));
                if (op == 'J') {
                    _line().resize(std::min(_line().size(), column_));
                    lines_.resize(static_cast<std::size_t>(row_) + 1);
                }
                if (op == 'K' || op == 'J') seen_(text());
                i = end;
            } else {
                // One character: a UTF-8 lead byte and its continuation bytes.
                std::size_t end = i + 1;
                while (end < bytes.size() && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) ++end;
                auto& line = _line();
                if (line.size() <= column_) line.resize(column_ + 1);
                line[column_++] = bytes.substr(i, end - i);
                i = end - 1;
            }
        }
    }
    std::vector<std::string> text() const
    {
        std::vector<std::string> out;
        for (const auto& line : lines_) {
            std::string s;
            for (const auto& ch : line) s += ch.empty() ? " " : ch;
            out.push_back(s);
        }
        return out;
    }
    std::size_t widest() const
    {
        std::size_t w = 0;
        for (const auto& line : lines_) w = std::max(w, line.size());
        return w;
    }

private:
    std::vector<std::string>& _line()
    {
        if (lines_.size() <= static_cast<std::size_t>(row_)) lines_.resize(static_cast<std::size_t>(row_) + 1);
        return lines_[static_cast<std::size_t>(row_)];
    }
    std::vector<std::vector<std::string>> lines_;
    int row_ = 0;
    std::size_t column_ = 0;
    std::function<void(const std::vector<std::string>&)> seen_;
};

TEST_F(SeriesStack, AllReadersOnATerminalShowOneLinePerReader)
{
    write_series(4);
    start_tags(0, 2, "a");
    start_tags(1, 2, "b");
    const auto r = test::run_command({LUMEVA_CLI_EXE, "series", layout_.string(), data_.string(), "--all-readers"},
                                     dir_, true);
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    EXPECT_EQ(_count(r.out, " von 4: geschrieben"), 4u) << r.out;

    const std::string first = VIRTUAL_READER_0 + ": ";
    const std::string second = VIRTUAL_READER_1 + ": ";
    const std::regex transferring("Zeile [1-4] \\[[#·]+\\] Übertrage \\d+ von \\d+");
    bool both_transferring = false;
    std::size_t blocks = 0;
    Screen screen([&](const std::vector<std::string>& text) {
        // The two reader lines, one below the other, at the foot of the screen.
        if (text.size() < 2) return;
        const std::string& a = text[text.size() - 2];
        const std::string& b = text.back();
        if (a.rfind(first, 0) != 0 || b.rfind(second, 0) != 0) return;
        ++blocks;
        both_transferring = both_transferring || (std::regex_search(a, transferring) && std::regex_search(b, transferring));
    });
    screen.feed(r.err);
    EXPECT_GT(blocks, 10u) << r.err;
    EXPECT_TRUE(both_transferring) << r.err;
    // The prompts are the readers' states, not lines of their own.
    EXPECT_EQ(_count(r.err, "Tag auf "), 0u) << r.err;
    EXPECT_NE(r.err.find(second + "Tag abnehmen …"), std::string::npos) << r.err;
    // At the end the block is gone: the closing line stands where it was.
    const std::vector<std::string> text = screen.text();
    ASSERT_FALSE(text.empty());
    for (const auto& line : text) {
        EXPECT_NE(line.rfind(first, 0), 0u) << line;
        EXPECT_NE(line.rfind(second, 0), 0u) << line;
    }
    EXPECT_EQ(text.back(), "4 von 4 Zeilen geschrieben.") << r.err;
    // Lines never reach the 80th column, so none wraps.
    EXPECT_LE(screen.widest(), 79u);
}

TEST_F(SeriesStack, ATagTakenAwayMidWriteGetsItsRowWrittenOnTheNextTag)
{
    const std::vector<RgbImage> expected = write_series(2);
    start_tags(0, 3, "tag", {"--vanish-at", "30", "--vanish-tag", "1"});
    const auto r = series({"--log", (dir_ / "results.csv").string()});
    ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
    std::istringstream out(r.out);
    std::string first, second, third;
    std::getline(out, first);
    std::getline(out, second);
    std::getline(out, third);
    EXPECT_TRUE(std::regex_match(first, std::regex("Zeile 1 von 2: fehlgeschlagen \\(" + VIRTUAL_READER_0 +
                                                   ": Tag zu früh abgenommen: \\d+ von 75 Rahmen übertragen\\): wird auf dem nächsten Tag wiederholt")))
        << first;
    EXPECT_EQ(second.rfind("Zeile 1 von 2: geschrieben", 0), 0u) << second;
    EXPECT_EQ(third.rfind("Zeile 2 von 2: geschrieben", 0), 0u) << third;
    EXPECT_FALSE(fs::exists(dir_ / "tag-1.png"));
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "tag-2.png", expected[0]), 0);
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "tag-3.png", expected[1]), 0);
    const auto log = log_lines();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], (std::vector<std::string>{"1", VIRTUAL_READER_0, "failed"}));
    EXPECT_EQ(log[1], (std::vector<std::string>{"1", VIRTUAL_READER_0, "written"}));
    EXPECT_EQ(log[2], (std::vector<std::string>{"2", VIRTUAL_READER_0, "written"}));
    // The failed write's own time: the pauses of the frames sent before the tag went.
    const DataTable table = log_table();
    EXPECT_GT(std::stod(table.rows[0][4]), 0.5) << table.rows[0][4];
    EXPECT_EQ(table.rows[0][5].rfind("Tag zu früh abgenommen: ", 0), 0u) << table.rows[0][5];
}

TEST_F(SeriesStack, BadRowsFailBeforeAnyWrite)
{
    // The badge with a picture cut off in the middle of its file.
    std::string with_picture = _LAYOUT;
    with_picture.insert(with_picture.find("    {\"type\": \"text\""),
                        "    {\"type\": \"image\", \"x\": 200, \"y\": 4, \"image_base64\": "
                        "\"iVBORw0KGgoAAAANSUhEUgAAACgAAAAoCAAAAACpleexAAAAIElEQVR4nGM=\"},\n");
    struct Case {
        const char* what;
        const char* data;
        std::string message;
        std::string layout = _LAYOUT;
    };
    const std::vector<Case> cases = {
        {"a field without a column", "Name\nKäse\n",
         "Das Feld {{Nr}} hat keine Spalte in der Tabelle (Spalten: Name)\n"},
        {"an unreadable code in row 2", "Name;Nr\nKäse;A1\nBrot;ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\n",
         "Zeile 2: Der Barcode „ABCDEFGHIJKLMNOPQRST…“ ist so nicht lesbar (zu schmal).\n"
         "Nichts geschrieben; --force schreibt trotzdem.\n"},
        {"a code the encoder refuses in row 2", "Name;Nr\nKäse;A1\nBrot;mail@x\n",
         "Zeile 2: Barcode 1 kann nicht gezeichnet werden: Der Barcode-Inhalt enthält Zeichen, die dieser "
         "Barcode-Typ nicht darstellen kann (Error 324: Invalid character in data (alphanumerics, space and "
         "\"-.$/+%\" only)).\nNichts geschrieben; --force schreibt ohne diese Objekte.\n"},
        {"a picture that cannot be read", "Name;Nr\nKäse;A1\n",
         "Zeile 1: Bild 1 kann nicht gelesen werden: die PNG-Daten sind beschädigt\n"
         "Nichts geschrieben; --force schreibt ohne diese Objekte.\n",
         with_picture},
    };
    start_tags(0, 1, "tag");
    // An update checks its rows as a series does, before any tag chooses one.
    const std::string reg = (dir_ / "register.sqlite").string();
    const std::vector<std::vector<std::string>> commands = {
        {LUMEVA_CLI_EXE, "series", layout_.string(), data_.string()},
        {LUMEVA_CLI_EXE, "update", layout_.string(), data_.string(), "--key", "Name", "--register", reg},
    };
    for (const auto& command : commands) {
        for (const auto& k : cases) {
            SCOPED_TRACE(command[1] + ": " + k.what);
            std::ofstream(layout_) << k.layout;
            std::ofstream(data_) << k.data;
            const auto r = test::run_command(command, dir_);
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.err, k.message);
            EXPECT_EQ(r.out, "");
            EXPECT_EQ(test::read_text(dir_ / "tag.log"), "");
        }
    }
}

// Polls until the file holds the text.
bool _wait_for_text(const fs::path& file, const std::string& text)
{
    for (int i = 0; i < 400; ++i) {
        if (test::read_text(file).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST_F(SeriesStack, InterruptStopsAfterTheCurrentTagAndTellsWhereToResume)
{
    const std::vector<RgbImage> expected = write_series(3);
    {
        SCOPED_TRACE("waiting for the first tag");
        test::ChildProcess run({LUMEVA_CLI_EXE, "series", layout_.string(), data_.string()}, dir_ / "waiting.out");
        ASSERT_TRUE(_wait_for_text(dir_ / "waiting.out", "Tag auf " + VIRTUAL_READER_0 + " legen …"));
        ::kill(run.pid(), SIGINT);
        EXPECT_EQ(run.wait(10), std::optional<int>(1));
        const std::string out = test::read_text(dir_ / "waiting.out");
        EXPECT_NE(out.find("0 von 3 Zeilen geschrieben."), std::string::npos) << out;
        EXPECT_NE(out.find("Fortsetzen mit --from 1"), std::string::npos) << out;
    }
    {
        SCOPED_TRACE("chosen rows, waiting for the first tag");
        test::ChildProcess run({LUMEVA_CLI_EXE, "series", layout_.string(), data_.string(), "--rows", "1,3"},
                               dir_ / "chosen.out");
        ASSERT_TRUE(_wait_for_text(dir_ / "chosen.out", "Tag auf " + VIRTUAL_READER_0 + " legen …"));
        ::kill(run.pid(), SIGINT);
        EXPECT_EQ(run.wait(10), std::optional<int>(1));
        const std::string out = test::read_text(dir_ / "chosen.out");
        EXPECT_NE(out.find("0 von 2 Zeilen geschrieben."), std::string::npos) << out;
        EXPECT_NE(out.find("Fortsetzen mit --rows 1,3"), std::string::npos) << out;
    }
    {
        SCOPED_TRACE("while row 1 is written");
        start_tags(0, 3, "tag");
        test::ChildProcess run({LUMEVA_CLI_EXE, "series", layout_.string(), data_.string()}, dir_ / "writing.out");
        // The header frame has reached the tag: the write of row 1 is under way.
        ASSERT_TRUE(_wait_for_text(dir_ / "tag.log", "FF 00 00 00"));
        ::kill(run.pid(), SIGTERM);
        EXPECT_EQ(run.wait(20), std::optional<int>(1));
        const std::string out = test::read_text(dir_ / "writing.out");
        EXPECT_NE(out.find("Zeile 1 von 3: geschrieben"), std::string::npos) << out;
        EXPECT_NE(out.find("1 von 3 Zeilen geschrieben."), std::string::npos) << out;
        EXPECT_NE(out.find("Fortsetzen mit --from 2"), std::string::npos) << out;
        EXPECT_EQ(_count(out, "abnehmen"), 0u) << out;
        EXPECT_EQ(test::tag_picture_mismatches(dir_ / "tag-1.png", expected[0]), 0);
        EXPECT_FALSE(fs::exists(dir_ / "tag-2.png"));
    }
}

// A reader of the results that goes away (| head -n 1) must not cost a written
// tag its log line: the log is written first, and the closed pipe ends the
// series after the tag being written, with the hint where to resume.
TEST_F(SeriesStack, AClosedPipeOnStdoutEndsTheSeriesWithEveryWrittenRowLogged)
{
    const std::vector<RgbImage> expected = write_series(3);
    start_tags(0, 3, "tag");
    const fs::path log = dir_ / "results.csv";
    // Single quotes: the scratch folder's name holds no quote.
    const std::string script = "'" + std::string(LUMEVA_CLI_EXE) + "' series '" + layout_.string() + "' '" +
                               data_.string() + "' --log '" + log.string() + "' 2>'" + (dir_ / "series.err").string() +
                               "' | head -n 1 >'" + (dir_ / "first.out").string() + "'; echo ${PIPESTATUS[0]}";
    const auto r = test::run_command({"/bin/bash", "-c", script}, dir_);
    const std::string err = test::read_text(dir_ / "series.err");
    // The tool's own exit code, not death by SIGPIPE (141).
    EXPECT_EQ(r.out, "1\n") << err;
    EXPECT_TRUE(std::regex_match(test::read_text(dir_ / "first.out"),
                                 std::regex("Zeile 1 von 3: geschrieben \\(" + VIRTUAL_READER_0 + ", \\d+,\\d s\\)\n")))
        << test::read_text(dir_ / "first.out");
    // Row 2 was being written when the pipe closed: it is on the tag and in the log.
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 2u) << err;
    EXPECT_EQ(lines[0], (std::vector<std::string>{"1", VIRTUAL_READER_0, "written"}));
    EXPECT_EQ(lines[1], (std::vector<std::string>{"2", VIRTUAL_READER_0, "written"}));
    EXPECT_EQ(test::tag_picture_mismatches(dir_ / "tag-2.png", expected[1]), 0);
    EXPECT_FALSE(fs::exists(dir_ / "tag-3.png"));
    EXPECT_NE(err.find("Die Standardausgabe konnte nicht geschrieben werden"), std::string::npos) << err;
    EXPECT_NE(err.find("2 von 3 Zeilen geschrieben."), std::string::npos) << err;
    EXPECT_NE(err.find("Fortsetzen mit --from 3"), std::string::npos) << err;
}

// The English results write their seconds with a point, as English does.
TEST_F(SeriesStack, EnglishResultsWriteSecondsWithAPoint)
{
    write_series(1);
    start_tags(0, 1, "tag");
    const auto r = test::run_command({"/usr/bin/env", "LANGUAGE=", "LANG=", "LC_MESSAGES=", "LC_ALL=C.UTF-8",
                                      LUMEVA_CLI_EXE, "series", layout_.string(), data_.string(), "--quiet"},
                                     dir_);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(std::regex_match(r.out, std::regex("Row 1 of 1: written \\(" + VIRTUAL_READER_0 + ", \\d+\\.\\d s\\)\n")))
        << r.out;
}

}  // namespace
}  // namespace lumeva
