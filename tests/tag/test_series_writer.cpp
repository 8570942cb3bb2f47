// SPDX-License-Identifier: GPL-3.0-or-later
// The series writer on the scripted PC/SC service: tags laid on and taken off by
// the event callbacks, several readers at once, failed rows, stop.
#include "model/errors.h"
#include "tag/fake_pcsc.h"
#include "tag/picksmart.h"
#include "tag/series_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>

namespace lumeva {
namespace {

// The same strings serve as reader names in the job, as keys into the fake's maps and as the tail
// of the journal lines, so an expected line can be built as "started 1 " + A and compared whole.
const std::string A = "Reader A";
const std::string B = "Reader B";

// A series on the fake with a journal of its events. Each row's picture is filled
// with the row's number, so the frames on the wire tell which row they carry.
struct SeriesOnFake {
    // The callbacks that make() builds keep a pointer to this fixture, so it has to stay in place
    // and outlive the writer. Tests declare the writer after the fixture, which destroys the
    // writer first.
    FakePcsc fake;
    // Guards events, writers, failures, outcome and finished_calls while workers run. Once wait()
    // has returned, the tests read them without it.
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> events;                   // "started 2 Reader A", "written 2 Reader A", …
    std::map<std::size_t, std::vector<std::string>> writers;  // row -> readers that wrote it
    std::vector<std::string> failures;
    std::optional<SeriesOutcome> outcome;
    std::size_t finished_calls = 0;
    // Called on the worker threads besides the journal; set before start.
    std::function<void(const std::string&)> on_removal_wait = [this](const std::string& r) { swap_tag(r); };
    // Both hooks may stay empty. They are called with the mutex free, so a hook can use count() or
    // block on the journal itself.
    std::function<void(std::size_t, const std::string&, const SendProgress&)> on_progress;
    std::function<void(std::size_t, const std::string&)> on_started;
    // Changes the job and the events before the writer is made.
    std::function<void(SeriesJob&, SeriesEvents&)> on_make;

    explicit SeriesOnFake(std::vector<FakePcsc::Reader> readers) { fake.readers = std::move(readers); }

    // The tag on the reader taken off and a fresh one laid on.
    void swap_tag(const std::string& reader)
    {
        // By default this runs inside the waiting_for_removal callback on the worker's own thread,
        // so the old tag is gone and the new one is in place before the worker goes on.
        fake.remove_card(reader);
        fake.present_card(reader);
    }

    // Takes the mutex itself, and the mutex is not recursive: a caller that already holds it would
    // deadlock.
    void note(const std::string& line)
    {
        const std::lock_guard lock(mutex);
        events.push_back(line);
        changed.notify_all();
    }

    std::size_t count(const std::string& line)
    {
        const std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), line));
    }

    // Blocks until the journal holds the line n times.
    void wait_for(const std::string& line, std::size_t n = 1)
    {
        // There is no timeout, so a line that never comes hangs the test. Lines stay in the
        // journal, so one noted before this call still counts.
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return std::count(events.begin(), events.end(), line) >= static_cast<long>(n); });
    }

    // Wires the job and its events to the journal. The hooks are looked up when an event fires, so
    // they can be set until start(), but on_make runs once, here, and must be set before this
    // call. It runs last, so it can replace anything set above it.
    std::unique_ptr<SeriesWriter> make(std::vector<std::string> readers, std::vector<std::size_t> rows)
    {
        SeriesJob job;
        job.readers = std::move(readers);
        job.rows = std::move(rows);
        // Row 3 becomes a picture made up of 0x03 bytes. The cast keeps the low byte only, so the
        // rows of one test must differ modulo 256; row 256 would look like row 0.
        job.bitmap_of_row = [](std::size_t row) {
            return std::vector<std::uint8_t>(PICKSMART_IMAGE_BYTES, static_cast<std::uint8_t>(row));
        };
        job.make_api = [this] { return fake.make_api(); };
        job.sleeper = fake.sleeper();
        SeriesEvents ev;
        ev.waiting_for_tag = [this](const std::string& r) { note("tag? " + r); };
        ev.row_started = [this](std::size_t row, const std::string& r) {
            note("started " + std::to_string(row) + " " + r);
            if (on_started) on_started(row, r);
        };
        ev.progress = [this](std::size_t row, const std::string& r, const SendProgress& p) {
            if (on_progress) on_progress(row, r, p);
        };
        ev.row_written = [this](std::size_t row, const std::string& r, double) {
            {
                // The inner block ends before note() takes the same mutex. Storing the reader
                // first also means that a thread woken by the "written" line already finds the
                // entry in writers.
                const std::lock_guard lock(mutex);
                writers[row].push_back(r);
            }
            note("written " + std::to_string(row) + " " + r);
        };
        ev.row_failed = [this](std::size_t row, const std::string& r, const std::string& message) {
            {
                const std::lock_guard lock(mutex);
                failures.push_back(message);
            }
            note("failed " + std::to_string(row) + " " + r);
        };
        ev.waiting_for_removal = [this](const std::string& r) {
            // The line goes into the journal before the hook runs, and the hook runs without the
            // mutex, because it may wait for another worker whose events need that mutex.
            note("removal? " + r);
            on_removal_wait(r);
        };
        ev.reader_failed = [this](const std::string& r, const std::string& message) {
            note("reader failed " + r + ": " + message);
        };
        ev.finished = [this](const SeriesOutcome& o) {
            // The end of the series adds no journal line and wakes nobody, so wait_for cannot see
            // it. Tests call wait() on the writer and then look at outcome.
            const std::lock_guard lock(mutex);
            outcome = o;
            ++finished_calls;
        };
        if (on_make) on_make(job, ev);
        return std::make_unique<SeriesWriter>(std::move(job), std::move(ev));
    }

    // Frames on the wire that carry the given row's picture.
    std::size_t frames_of_row(std::size_t row) const
    {
        // Reads the fake's transmitted frames without a lock, so call it only after wait(). The
        // length test comes first and keeps the two index accesses in range. One picture byte is
        // enough to tell the row, since the whole picture has the same value.
        return static_cast<std::size_t>(std::count_if(fake.transmitted.begin(), fake.transmitted.end(),
                                                      [&](const auto& apdu) {
                                                          return apdu.size() == 72 && apdu[5] == 0xA6 &&
                                                                 apdu[8] == static_cast<std::uint8_t>(row);
                                                      }));
    }
};

TEST(SeriesWriter, TwoReadersWriteEveryRowExactlyOnce)
{
    // Reader B gets its first tag only while A writes, and A's first tag stays on
    // until B has written a row: both workers certainly take part.
    SeriesOnFake s({{A, true}, {B, false}});
    // Needs no lock: the callback tests r == A first, so only A's worker ever touches the flag.
    // The same holds for a_held below.
    bool b_started = false;
    s.on_started = [&](std::size_t, const std::string& r) {
        if (r == A && !b_started) {
            b_started = true;
            s.fake.present_card(B);
        }
    };
    bool a_held = false;
    s.on_removal_wait = [&](const std::string& r) {
        if (r == A && !a_held) {
            a_held = true;
            // A's worker sleeps here in its own callback. Waiting on the condition variable
            // releases the mutex, so B's worker can note its lines and wake this one; "written 5
            // Reader B" would satisfy the test.
            std::unique_lock lock(s.mutex);
            s.changed.wait(lock, [&] {
                return std::any_of(s.events.begin(), s.events.end(),
                                   [&](const std::string& e) { return e.rfind("written", 0) == 0 && e.find(B) != std::string::npos; });
            });
        }
        s.swap_tag(r);
    };
    const std::vector<std::size_t> rows = {3, 4, 5, 6, 7, 8, 9};
    auto writer = s.make({A, B}, rows);
    writer->start();
    writer->wait();

    ASSERT_TRUE(s.outcome);
    EXPECT_EQ(s.finished_calls, 1u);
    EXPECT_FALSE(s.outcome->stopped);
    EXPECT_TRUE(s.outcome->unwritten.empty());
    // Two workers finish rows in no fixed order, so a sorted copy is compared with the ascending
    // job list.
    std::vector<std::size_t> written = s.outcome->written;
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, rows);
    std::map<std::string, int> per_reader;
    for (std::size_t row : rows) {
        // Looking up a row nobody wrote creates an empty list, so the size has to be asserted
        // before element 0 is read.
        ASSERT_EQ(s.writers[row].size(), 1u) << "row " << row;
        ++per_reader[s.writers[row][0]];
        // An exact count shows that no frame of the row was missing and none was sent twice, on
        // either reader.
        EXPECT_EQ(s.frames_of_row(row), static_cast<std::size_t>(PICKSMART_IMAGE_FRAMES)) << "row " << row;
    }
    EXPECT_GE(per_reader[A], 1);
    EXPECT_GE(per_reader[B], 1);
    EXPECT_TRUE(s.failures.empty());
    EXPECT_EQ(s.fake.open_cards(), 0u);
    EXPECT_EQ(s.fake.open_transactions(), 0u);
}

TEST(SeriesWriter, AFailedRowIsOfferedOnTheNextTag)
{
    struct Case {
        const char* what;
        std::function<void(SeriesOnFake&)> script;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"tag taken off at frame 10",
         [](SeriesOnFake& s) {
             // The flag is shared because the lambda lives on after the script has returned. It
             // limits the removal to the first attempt; otherwise the repeat of row 2 would break
             // off in the same way.
             auto done = std::make_shared<bool>(false);
             s.on_progress = [&s, done](std::size_t row, const std::string& r, const SendProgress& p) {
                 // Frames count from zero here: frames 0 to 10 make up the 11 in the expected
                 // message.
                 if (row == 2 && p.phase == SendProgress::Phase::transferring && p.frame == 10 && !*done) {
                     *done = true;
                     s.fake.remove_card(r);
                 }
             };
         },
         "Tag zu früh abgenommen: 11 von 75 Rahmen übertragen"},
        {"error status from the tag",
         [](SeriesOnFake& s) {
             s.on_started = [&s](std::size_t row, const std::string& r) {
                 // On the first start of row 2 the journal holds no "failed 2" line, so the error
                 // status is set. On the second start it does, and the response is erased, as it
                 // is for the other rows.
                 if (row == 2 && !s.count("failed 2 " + r)) s.fake.reader_responses[r] = {0x6A, 0x82};
                 else s.fake.reader_responses.erase(r);
             };
         },
         "Der Tag antwortet 6A 82 auf Rahmen 1 von 75"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        SeriesOnFake s({{A, true}});
        k.script(s);
        auto writer = s.make({A}, {1, 2, 3});
        writer->start();
        writer->wait();
        ASSERT_TRUE(s.outcome);
        EXPECT_EQ(s.outcome->written, (std::vector<std::size_t>{1, 2, 3}));
        EXPECT_EQ(s.failures, std::vector<std::string>{k.message});
        std::vector<std::string> rows_begun;
        for (const auto& e : s.events) {
            if (e.rfind("started", 0) == 0 || e.rfind("failed", 0) == 0) rows_begun.push_back(e);
        }
        // Row 2 comes back before row 3 begins: a failed row goes ahead of the rows not yet tried.
        EXPECT_EQ(rows_begun, (std::vector<std::string>{"started 1 " + A, "started 2 " + A, "failed 2 " + A,
                                                        "started 2 " + A, "started 3 " + A}));
        // The repeated row went out complete on the next tag.
        EXPECT_GE(s.frames_of_row(2), static_cast<std::size_t>(PICKSMART_IMAGE_FRAMES));
    }
}

TEST(SeriesWriter, StopEndsWaitingWorkersAtOnceAndWritingOnesAfterTheirTag)
{
    {
        SCOPED_TRACE("both workers wait for a tag");
        SeriesOnFake s({{A, false}, {B, false}});
        auto writer = s.make({A, B}, {1, 2});
        writer->start();
        // Waiting for both lines makes sure each worker has reached its wait for a tag before
        // stop() is called.
        s.wait_for("tag? " + A);
        s.wait_for("tag? " + B);
        writer->stop();
        writer->wait();
        ASSERT_TRUE(s.outcome);
        EXPECT_TRUE(s.outcome->stopped);
        EXPECT_EQ(s.outcome->unwritten, (std::vector<std::size_t>{1, 2}));
        EXPECT_TRUE(s.fake.transmitted.empty());
    }
    {
        SCOPED_TRACE("stop while a tag is written");
        SeriesOnFake s({{A, true}});
        // The callback is set before the writer exists, so it goes through this pointer, which
        // must be filled before start(). stop() then runs on the worker's own thread and therefore
        // cannot wait for that worker to end.
        SeriesWriter* series = nullptr;
        s.on_started = [&](std::size_t, const std::string&) { series->stop(); };
        auto writer = s.make({A}, {1, 2, 3});
        series = writer.get();
        writer->start();
        writer->wait();
        ASSERT_TRUE(s.outcome);
        EXPECT_TRUE(s.outcome->stopped);
        EXPECT_EQ(s.outcome->written, std::vector<std::size_t>{1});
        EXPECT_EQ(s.outcome->unwritten, (std::vector<std::size_t>{2, 3}));
        // After a stop the worker finishes its tag but does not ask for its removal.
        EXPECT_EQ(s.count("removal? " + A), 0u);
        EXPECT_EQ(s.finished_calls, 1u);
    }
}

// Reader B never gets a tag, so wait() returns only if B's worker is released once A has written
// the last row. With a single worker writing, the order of the rows is fixed and needs no sorting.
TEST(SeriesWriter, AWorkerWithoutATagEndsWhenTheOthersWroteEverything)
{
    SeriesOnFake s({{A, true}, {B, false}});
    auto writer = s.make({A, B}, {1, 2});
    writer->start();
    writer->wait();
    ASSERT_TRUE(s.outcome);
    EXPECT_FALSE(s.outcome->stopped);
    EXPECT_EQ(s.outcome->written, (std::vector<std::size_t>{1, 2}));
    EXPECT_EQ(s.fake.waiting_calls(), 0u);
}

TEST(SeriesWriter, APictureThatCannotBeMadeStopsTheSeries)
{
    SeriesOnFake s({{A, true}});
    SeriesJob failing;
    failing.readers = {A};
    failing.rows = {1, 2, 3};
    // Row 2 yields 10 bytes, which is too short for a picture. Row 1 goes out first; then the
    // series stops, with row 2 handed back as unwritten and row 3 never tried, although a fresh
    // tag would be laid on.
    failing.bitmap_of_row = [](std::size_t row) {
        return std::vector<std::uint8_t>(row == 2 ? 10 : PICKSMART_IMAGE_BYTES, 0);
    };
    failing.make_api = [&] { return s.fake.make_api(); };
    failing.sleeper = s.fake.sleeper();
    std::vector<std::string> failures;
    std::optional<SeriesOutcome> outcome;
    SeriesEvents ev;
    ev.row_failed = [&](std::size_t, const std::string&, const std::string& m) { failures.push_back(m); };
    ev.waiting_for_removal = [&](const std::string& r) { s.swap_tag(r); };
    ev.finished = [&](const SeriesOutcome& o) { outcome = o; };
    SeriesWriter series(failing, ev);
    series.start();
    series.wait();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->stopped);
    EXPECT_EQ(outcome->written, std::vector<std::size_t>{1});
    EXPECT_EQ(outcome->unwritten, (std::vector<std::size_t>{2, 3}));
    EXPECT_EQ(failures, std::vector<std::string>{"Das Bild der Zeile hat 10 statt 4736 Byte"});
}

TEST(SeriesWriter, AVanishedReaderEndsItsWorker)
{
    // Reader A's tag comes only after the other worker has failed, so that worker
    // certainly looks at its reader while there is a row to write.
    SeriesOnFake s({{A, false}});
    // The fake knows no Reader Z, so its worker fails on its own while A's goes on to write the
    // row.
    auto writer = s.make({A, "Reader Z"}, {1});
    writer->start();
    s.wait_for("reader failed Reader Z: Reader nicht gefunden");
    s.fake.present_card(A);
    writer->wait();
    ASSERT_TRUE(s.outcome);
    EXPECT_EQ(s.outcome->written, std::vector<std::size_t>{1});
    EXPECT_EQ(s.count("reader failed Reader Z: Reader nicht gefunden"), 1u);
}

}  // namespace
}  // namespace lumeva

namespace lumeva {
namespace {

TEST(SeriesWriter, EachRowLearnsTheUidOfItsTag)
{
    SeriesOnFake s({{A, true}});
    s.fake.uids[A] = {0x04, 0x11};
    // Holds the UID of the next tag. The first removal lays on 0412 and empties the vector, so the
    // second lays on a tag without a UID, which reads as "ohne Kennung".
    std::vector<std::uint8_t> next = {0x04, 0x12};
    s.on_removal_wait = [&](const std::string& r) {
        s.fake.remove_card(r);
        // The third tag tells no UID.
        s.fake.present_card(r, next);
        next.clear();
    };
    std::vector<std::string> identified;
    s.on_make = [&](SeriesJob&, SeriesEvents& ev) {
        ev.tag_identified = [&](std::size_t row, const std::string&, const TagUid& uid) {
            identified.push_back(std::to_string(row) + " " + uid_text(uid));
        };
    };
    auto writer = s.make({A}, {1, 2, 3});
    writer->start();
    writer->wait();
    EXPECT_EQ(identified, (std::vector<std::string>{"1 0411", "2 0412", "3 ohne Kennung"}));
}

// Tags that choose their rows: a table of UIDs the "register" knows.
struct ChosenRows {
    SeriesOnFake s{{{A, true}}};
    std::map<std::string, std::size_t> bound = {{"0401", 1}, {"0402", 2}};
    std::vector<std::string> log;  // "skip 0409 unbekannt", "record 2 0402", "abandon 2 0402"
    std::vector<std::vector<std::uint8_t>> tags;  // laid on in turn after the first
    // Separate from the mutex in the inner fixture; guards log and tags. Code that holds it must
    // not call note().
    std::mutex mutex;
    std::function<void(std::size_t)> on_record;

    void note(const std::string& line)
    {
        const std::lock_guard lock(mutex);
        log.push_back(line);
    }

    std::unique_ptr<SeriesWriter> make()
    {
        // The reader holds a tag from the beginning, so its UID has to be set before start. The
        // list must not be empty, or front() is undefined.
        s.fake.uids[A] = tags.front();
        s.on_removal_wait = [this](const std::string& r) {
            s.fake.remove_card(r);
            const std::lock_guard lock(mutex);
            // The front entry is the tag now on the reader, so it is dropped before the next one
            // is laid on. When the list runs out the reader stays empty, and the tests end the
            // series through stop() or a failing record.
            if (!tags.empty()) tags.erase(tags.begin());
            if (tags.empty()) {
                s.fake.uids.erase(r);
                return;
            }
            s.fake.present_card(r, tags.front());
        };
        s.on_make = [this](SeriesJob& job, SeriesEvents& ev) {
            job.rows.clear();
            job.choose_row = [this](const TagUid& uid, const std::string&) {
                TagChoice c;
                // A tag may tell no UID; it is then treated like an unknown one, and the empty
                // optional is never dereferenced. The choice keeps its default kind, and its note
                // comes back as the reason in tag_skipped.
                const auto it = uid ? bound.find(*uid) : bound.end();
                if (it == bound.end()) {
                    c.note = "unbekannt";
                } else {
                    c.kind = TagChoice::Kind::write;
                    c.row = it->second;
                }
                return c;
            };
            job.record_written = [this](std::size_t row, const TagUid& uid, const std::string&,
                                        const std::vector<std::uint8_t>& bitmap) {
                EXPECT_EQ(bitmap.front(), static_cast<std::uint8_t>(row));
                // The hook runs before the note, so a hook that throws leaves no "record" line in
                // the log.
                if (on_record) on_record(row);
                note("record " + std::to_string(row) + " " + uid_text(uid));
            };
            job.row_abandoned = [this](std::size_t row, const TagUid& uid, const std::string&) {
                note("abandon " + std::to_string(row) + " " + uid_text(uid));
            };
            ev.tag_skipped = [this](const std::string&, const TagUid& uid, const std::string& why) {
                note("skip " + uid_text(uid) + " " + why);
            };
            ev.series_failed = [this](const std::string& message) { note("failed: " + message); };
        };
        return s.make({A}, {});
    }
};

TEST(SeriesWriter, TagsChooseTheirRowsByUid)
{
    ChosenRows c;
    // Traced in order: 0402 is bound to row 2 and written, 0409 is unknown, the third has no UID,
    // and 0401 is bound to row 1, whose record calls stop().
    c.tags = {{0x04, 0x02}, {0x04, 0x09}, {}, {0x04, 0x01}};
    std::unique_ptr<SeriesWriter> writer;
    c.on_record = [&](std::size_t row) {
        if (row == 1) writer->stop();
    };
    writer = c.make();
    writer->start();
    writer->wait();
    EXPECT_EQ(c.log, (std::vector<std::string>{"record 2 0402", "skip 0409 unbekannt", "skip ohne Kennung unbekannt",
                                               "record 1 0401"}));
    ASSERT_TRUE(c.s.outcome);
    // Rows are listed in the order they were written, not by number.
    EXPECT_EQ(c.s.outcome->written, (std::vector<std::size_t>{2, 1}));
    EXPECT_EQ(c.s.frames_of_row(2), static_cast<std::size_t>(PICKSMART_IMAGE_FRAMES));
    EXPECT_EQ(c.s.fake.open_cards(), 0u);
}

TEST(SeriesWriter, AChosenRowThatFailsIsAbandonedAndAFailingRecordStopsTheSeries)
{
    ChosenRows c;
    // The first tag breaks off and its row is abandoned, the second is written but its record
    // throws, and the third is never reached.
    c.tags = {{0x04, 0x01}, {0x04, 0x02}, {0x04, 0x01}};
    // The first tag is taken off during its transfer.
    auto once = std::make_shared<bool>(false);
    c.s.on_progress = [&](std::size_t, const std::string& r, const SendProgress& p) {
        if (p.phase == SendProgress::Phase::transferring && p.frame == 5 && !*once) {
            *once = true;
            c.s.fake.remove_card(r);
        }
    };
    c.on_record = [](std::size_t row) {
        if (row == 2) throw LumevaError("Verbindung zum Register verloren");
    };
    auto writer = c.make();
    writer->start();
    writer->wait();
    EXPECT_EQ(c.log, (std::vector<std::string>{"abandon 1 0401", "failed: Verbindung zum Register verloren"}));
    // The tag was written all the same; the series ended there.
    ASSERT_TRUE(c.s.outcome);
    EXPECT_EQ(c.s.outcome->written, (std::vector<std::size_t>{2}));
    EXPECT_EQ(c.s.count("written 2 " + A), 1u);
    EXPECT_EQ(c.s.fake.open_cards(), 0u);
}

}  // namespace
}  // namespace lumeva
