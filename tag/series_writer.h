// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "tag/pcsc_api.h"
#include "tag/send_progress.h"
#include "tag/sleeper.h"
#include "tag/tag_uid.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumeva {

class PcscClient;

// What a tag laid on gets when the tags choose their rows: the picture of a row,
// or nothing, with the reason ("aktuell", "unbekannt", …).
struct TagChoice {
    enum class Kind { write, skip };
    Kind kind = Kind::skip;
    std::size_t row = 0;
    std::string note;
};

// What a series is to write and how to reach the readers.
struct SeriesJob {
    // The readers to write on, one worker each (one name, or all listed readers).
    std::vector<std::string> readers;
    // The rows in the order they are offered (numbers as the caller counts them).
    std::vector<std::size_t> rows;
    // The 4736-byte tag bitmap of a row. Called on the worker threads, possibly
    // several at once. A failure (an exception or a bitmap of another size) fails
    // that row and stops the series: it would fail on every tag.
    std::function<std::vector<std::uint8_t>(std::size_t row)> bitmap_of_row;
    // Makes the PC/SC interface of one worker; empty: pcsc-lite.
    std::function<std::unique_ptr<PcscApi>()> make_api;
    // The pauses of the workers; empty: they really wait.
    Sleeper sleeper;

    // When set, each tag chooses its row: once it is connected and has told its
    // UID, this says which row it gets or why it gets none, in place of the next
    // row of the queue. rows plays no part then, and the series runs until stop().
    // Called on the worker threads, possibly several at once.
    std::function<TagChoice(const TagUid& uid, const std::string& reader)> choose_row;
    // A row chosen by choose_row that was not written (the transfer failed).
    std::function<void(std::size_t row, const TagUid& uid, const std::string& reader)> row_abandoned;
    // Records a written row, before row_written is told.
    std::function<void(std::size_t row, const TagUid& uid, const std::string& reader,
                       const std::vector<std::uint8_t>& bitmap)>
        record_written;
    // A failure of choose_row, row_abandoned or record_written concerns every
    // reader (the register is gone): the series stops, and series_failed tells why.
};

// How a series ended.
struct SeriesOutcome {
    std::vector<std::size_t> written;    // in the order they were written
    std::vector<std::size_t> unwritten;  // in the order they would have been offered
    bool stopped = false;                // stop() ended it before all rows were written
};

// Tells the caller what the workers do. Every callback runs on a worker thread
// (several workers may call at the same time), must not block for long and must
// not throw; any of them may be empty. A callback may call stop(), never wait()
// nor destroy the writer. (A GUI hands the events to its own thread, e.g. through
// a queued call.)
struct SeriesEvents {
    std::function<void(const std::string& reader)> waiting_for_tag;
    std::function<void(std::size_t row, const std::string& reader)> row_started;
    // The tag of the row is connected and has told its UID (none: ohne Kennung).
    std::function<void(std::size_t row, const std::string& reader, const TagUid& uid)> tag_identified;
    // The tag got no row from choose_row; it is not written.
    std::function<void(const std::string& reader, const TagUid& uid, const std::string& note)> tag_skipped;
    // The series stops on a failure of the job's own callbacks.
    std::function<void(const std::string& message)> series_failed;
    std::function<void(std::size_t row, const std::string& reader, const SendProgress& progress)> progress;
    std::function<void(std::size_t row, const std::string& reader, double seconds)> row_written;
    // The row goes back to the front of the queue and is offered on the next tag.
    std::function<void(std::size_t row, const std::string& reader, const std::string& message)> row_failed;
    std::function<void(const std::string& reader)> waiting_for_removal;
    // The reader's worker ended on a failure outside a row (the reader vanished, the
    // PC/SC service failed); the other workers go on.
    std::function<void(const std::string& reader, const std::string& message)> reader_failed;
    // Once, after the last worker has ended: every row written, stopped, or no
    // worker left. With no readers or no rows it comes at once, on the thread
    // that calls start().
    std::function<void(const SeriesOutcome& outcome)> finished;
};

// Writes one row of a series per tag, with one worker thread per reader. A worker
// waits for a tag on its reader, takes the next row of the shared queue (no row is
// taken twice), connects, sends the row's picture, disconnects and waits until
// the tag is taken away. A row counts as written only when all 75 frames went out
// and every answer was 90 00; a failed row returns to the front of the queue.
// Waiting is done on the PC/SC service's state changes.
class SeriesWriter {
public:
    SeriesWriter(SeriesJob job, SeriesEvents events);
    // Stops and waits for the workers.
    ~SeriesWriter();
    SeriesWriter(const SeriesWriter&) = delete;
    SeriesWriter& operator=(const SeriesWriter&) = delete;

    // Starts the workers (once, from the thread that owns the writer).
    void start();
    // Ends the series after the tags being written now; workers that wait (for a
    // tag, for its removal, for a row) end at once. Safe from any thread,
    // including the event callbacks; returns without waiting.
    void stop();
    // Blocks until every worker has ended. Not from an event callback.
    void wait();

private:
    struct Worker;
    void _run(Worker& worker);
    void _write_row(Worker& worker, PcscClient& client, std::size_t row);
    // The row's tag picture; empty with the reason in failure when the row
    // cannot be drawn (which ends the series).
    std::vector<std::uint8_t> _row_bitmap(std::size_t row, std::string& failure) const;
    // The tag on the reader, which chooses its own row. False when the series stops.
    bool _write_chosen(Worker& worker, PcscClient& client);
    void _job_failed(const std::exception& e);
    void _worker_ended();
    void _cancel_all_waits();
    SeriesOutcome _outcome() const;

    SeriesJob job_;
    SeriesEvents events_;
    mutable std::mutex mutex_;
    std::condition_variable rows_changed_;
    std::deque<std::size_t> queue_;
    std::vector<std::size_t> in_flight_;
    std::vector<std::size_t> written_;
    bool started_ = false;
    bool stopping_ = false;
    bool job_failed_ = false;
    std::size_t running_workers_ = 0;
    std::vector<std::unique_ptr<Worker>> workers_;
    std::vector<std::thread> threads_;
};

}  // namespace lumeva
