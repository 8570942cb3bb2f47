// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/series_writer.h"

#include "model/errors.h"
#include "model/translate.h"
#include "tag/pcsc_client.h"
#include "tag/picksmart.h"
#include "tag/reader_selection.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace lumeva {

// Writes a series of pictures to tags, with one thread and one PC/SC client for each reader.
// start() launches the workers, and each runs _run: wait for a tag, write it, wait for its
// removal. Rows come either from the shared queue, through _write_row, or from choose_row once the
// tag's UID is known, through _write_chosen. The queue, the rows in flight, the written rows and
// the stop flag are shared under mutex_, which is released before events and job callbacks are
// called. The last worker to end reports the outcome.
struct SeriesWriter::Worker {
    std::string reader;
    std::unique_ptr<PcscClient> client;
};

SeriesWriter::SeriesWriter(SeriesJob job, SeriesEvents events)
    : job_(std::move(job)), events_(std::move(events)), queue_(job_.rows.begin(), job_.rows.end())
{
}

SeriesWriter::~SeriesWriter()
{
    // The threads use this object's members, so they must have ended before the members are
    // destroyed.
    stop();
    wait();
}

void SeriesWriter::start()
{
    bool nothing_to_do = false;
    {
        const std::lock_guard lock(mutex_);
        if (started_) return;
        started_ = true;
        // With choose_row set, an empty row list is no reason to finish at once, because the tags
        // name the rows.
        nothing_to_do = job_.readers.empty() || (!job_.choose_row && queue_.empty());
        if (!nothing_to_do) {
            for (const auto& reader : job_.readers) {
                auto worker = std::make_unique<Worker>();
                worker->reader = reader;
                // The client's own messages ("Verbunden", the ATR) are of no interest here.
                worker->client = std::make_unique<PcscClient>([](const std::string&) {},
                                                              job_.make_api ? job_.make_api() : nullptr, job_.sleeper);
                workers_.push_back(std::move(worker));
            }
            running_workers_ = workers_.size();
            // The threads start while mutex_ is held, and _run takes it before anything else that
            // is shared, so no worker gets ahead of a half-filled workers_. The Worker objects sit
            // behind unique_ptr and keep their addresses.
            for (auto& worker : workers_) threads_.emplace_back([this, w = worker.get()] { _run(*w); });
        }
    }
    if (nothing_to_do && events_.finished) events_.finished(_outcome());
}

void SeriesWriter::stop()
{
    {
        const std::lock_guard lock(mutex_);
        // Set under the mutex, so a worker that is just checking its wait condition can't miss the
        // change and sleep through the notification.
        stopping_ = true;
    }
    rows_changed_.notify_all();
    // The two kinds of waiting need separate wake-ups: rows_changed_ reaches workers waiting for a
    // row, this call those waiting on a reader. It locks mutex_ itself, so it must run after the
    // block above has released it.
    _cancel_all_waits();
}

void SeriesWriter::wait()
{
    std::vector<std::thread> threads;
    {
        const std::lock_guard lock(mutex_);
        // Joining happens outside the lock, since a worker needs mutex_ to finish. The swap leaves
        // threads_ empty, so a later call, such as the destructor's, joins nothing twice.
        threads.swap(threads_);
    }
    for (auto& t : threads) t.join();
}

void SeriesWriter::_cancel_all_waits()
{
    const std::lock_guard lock(mutex_);
    for (auto& worker : workers_) worker->client->cancel_waits();
}

SeriesOutcome SeriesWriter::_outcome() const
{
    // Takes no lock itself: _worker_ended already holds the non-recursive mutex_, and start()
    // calls this only when it has launched no worker.
    SeriesOutcome outcome;
    outcome.written = written_;
    outcome.unwritten = in_flight_;
    outcome.unwritten.insert(outcome.unwritten.end(), queue_.begin(), queue_.end());
    // A stop that arrives when no row is left doesn't count as stopped.
    outcome.stopped = stopping_ && !outcome.unwritten.empty();
    return outcome;
}

void SeriesWriter::_run(Worker& worker)
{
    PcscClient& client = *worker.client;
    const std::string& reader = worker.reader;
    try {
        while (job_.choose_row) {
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) break;
            }
            if (events_.waiting_for_tag) events_.waiting_for_tag(reader);
            if (!client.wait_for_card(reader, true)) break;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) break;
            }
            if (!_write_chosen(worker, client)) break;
            if (events_.waiting_for_removal) events_.waiting_for_removal(reader);
            if (!client.wait_for_card(reader, false)) break;
        }
        while (!job_.choose_row) {
            {
                // A worker without a row to take waits here, not on its reader: a row
                // another worker fails comes back to the queue.
                std::unique_lock lock(mutex_);
                // An empty queue alone doesn't end a worker: while a row is in flight, it may
                // still fail and come back. Only when both lists are empty is there nothing left
                // to write.
                rows_changed_.wait(lock, [&] { return stopping_ || !queue_.empty() || in_flight_.empty(); });
                if (stopping_ || queue_.empty()) break;
            }
            if (events_.waiting_for_tag) events_.waiting_for_tag(reader);
            if (!client.wait_for_card(reader, true)) break;
            std::size_t row = 0;
            {
                const std::lock_guard lock(mutex_);
                if (stopping_) break;
                // Another worker took the last row meanwhile; this tag stays for later.
                if (queue_.empty()) continue;
                row = queue_.front();
                queue_.pop_front();
                // The row moves from queue_ to in_flight_ under one lock, so other workers never
                // see both lists empty while it is still unwritten.
                in_flight_.push_back(row);
            }
            _write_row(worker, client, row);
            {
                const std::lock_guard lock(mutex_);
                // After the last row the worker ends without waiting for the tag to be removed.
                // After a failed row the queue isn't empty, so the tag has to be taken away before
                // the next try.
                if (stopping_ || (queue_.empty() && in_flight_.empty())) break;
            }
            if (events_.waiting_for_removal) events_.waiting_for_removal(reader);
            if (!client.wait_for_card(reader, false)) break;
        }
    } catch (const std::exception& e) {
        // Failures of a single row are caught in _write_row and _write_chosen; what arrives here
        // ends only this reader's worker, which still has to sign off through _worker_ended.
        if (events_.reader_failed) events_.reader_failed(reader, e.what());
    }
    client.disconnect();
    _worker_ended();
}

std::vector<std::uint8_t> SeriesWriter::_row_bitmap(std::size_t row, std::string& failure) const
{
    try {
        std::vector<std::uint8_t> bitmap = job_.bitmap_of_row(row);
        if (bitmap.size() != PICKSMART_IMAGE_BYTES) {
            // Thrown inside the try block, so a wrong size takes the same path as a failed
            // drawing.
            throw LumevaError(fill_text(tr_text("SeriesWriter", "Das Bild der Zeile hat %1 statt %2 Byte"),
                                        {std::to_string(bitmap.size()), std::to_string(PICKSMART_IMAGE_BYTES)}));
        }
        return bitmap;
    } catch (const std::exception& e) {
        failure = e.what();
        // Callers take an empty failure text as success, so an exception without a message needs a
        // substitute.
        if (failure.empty()) failure = tr_text("SeriesWriter", "Unbekannter Fehler");
        return {};
    }
}

void SeriesWriter::_write_row(Worker& worker, PcscClient& client, std::size_t row)
{
    const std::string& reader = worker.reader;
    if (events_.row_started) events_.row_started(row, reader);
    const auto began = std::chrono::steady_clock::now();
    std::string failure;
    // The picture is made before connecting, so a row that can't be drawn leaves the tag
    // untouched.
    const std::vector<std::uint8_t> bitmap = _row_bitmap(row, failure);
    bool fatal = !failure.empty();
    TagUid uid;
    if (!fatal) {
        client.set_progress([&](const SendProgress& p) {
            if (events_.progress) events_.progress(row, reader, p);
        });
        try {
            ReaderSelection selection({reader}, reader);
            uid = connect_to_tag(client, selection);
            if (events_.tag_identified) events_.tag_identified(row, reader, uid);
            transfer_to_tag(client, selection, bitmap);
        } catch (const std::exception& e) {
            failure = e.what();
            if (failure.empty()) failure = tr_text("SeriesWriter", "Unbekannter Fehler");
        }
        // The callback refers to locals of this method and must be gone before it returns.
        client.set_progress(nullptr);
        client.disconnect();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();

    if (failure.empty()) {
        bool recorded = true;
        if (job_.record_written) {
            try {
                job_.record_written(row, uid, reader, bitmap);
            } catch (const std::exception& e) {
                recorded = false;
                _job_failed(e);
            }
        }
        bool all_written = false;
        {
            const std::lock_guard lock(mutex_);
            in_flight_.erase(std::find(in_flight_.begin(), in_flight_.end(), row));
            // The row counts as written even if recording it threw, since the transfer itself
            // succeeded.
            written_.push_back(row);
            all_written = queue_.empty() && in_flight_.empty();
        }
        rows_changed_.notify_all();
        if (events_.row_written) events_.row_written(row, reader, seconds);
        // Workers still waiting for a tag have nothing left to write.
        if (all_written && recorded) _cancel_all_waits();
        return;
    }
    // The message comes before the row is offered again, so no other worker starts
    // it before its failure is told.
    if (events_.row_failed) events_.row_failed(row, reader, failure);
    {
        const std::lock_guard lock(mutex_);
        in_flight_.erase(std::find(in_flight_.begin(), in_flight_.end(), row));
        queue_.push_front(row);
    }
    rows_changed_.notify_all();
    // Stops only after the row is back in the queue, so the outcome lists it as unwritten.
    if (fatal) stop();
}

bool SeriesWriter::_write_chosen(Worker& worker, PcscClient& client)
{
    const std::string& reader = worker.reader;
    const auto began = std::chrono::steady_clock::now();
    ReaderSelection selection({reader}, reader);
    TagUid uid;
    TagChoice choice;
    try {
        uid = connect_to_tag(client, selection);
    } catch (const std::exception& e) {
        // Nothing chosen yet: the tag stays as it is and may be laid on again.
        client.disconnect();
        if (events_.tag_skipped) events_.tag_skipped(reader, uid, e.what());
        // True keeps the worker going: _run waits for this tag to be removed and then for the next
        // one.
        return true;
    }
    try {
        // The client stays connected during this call, because a chosen row is transferred over
        // the same connection.
        choice = job_.choose_row(uid, reader);
    } catch (const std::exception& e) {
        client.disconnect();
        _job_failed(e);
        return false;
    }
    if (choice.kind == TagChoice::Kind::skip) {
        client.disconnect();
        if (events_.tag_skipped) events_.tag_skipped(reader, uid, choice.note);
        return true;
    }
    const std::size_t row = choice.row;
    {
        const std::lock_guard lock(mutex_);
        in_flight_.push_back(row);
    }
    if (events_.row_started) events_.row_started(row, reader);
    if (events_.tag_identified) events_.tag_identified(row, reader, uid);
    std::string failure;
    // The row is known only now, so here the picture is made with the tag already connected.
    const std::vector<std::uint8_t> bitmap = _row_bitmap(row, failure);
    bool fatal = !failure.empty();
    if (!fatal) {
        client.set_progress([&](const SendProgress& p) {
            if (events_.progress) events_.progress(row, reader, p);
        });
        try {
            transfer_to_tag(client, selection, bitmap);
        } catch (const std::exception& e) {
            failure = e.what();
            if (failure.empty()) failure = tr_text("SeriesWriter", "Unbekannter Fehler");
        }
        client.set_progress(nullptr);
    }
    client.disconnect();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // A failed transfer lets the worker go on with the next tag; a picture that can't be made, or
    // a throwing job callback, ends the loop.
    bool go_on = !fatal;
    if (failure.empty()) {
        try {
            if (job_.record_written) job_.record_written(row, uid, reader, bitmap);
        } catch (const std::exception& e) {
            go_on = false;
            _job_failed(e);
        }
    } else {
        if (events_.row_failed) events_.row_failed(row, reader, failure);
        try {
            if (job_.row_abandoned) job_.row_abandoned(row, uid, reader);
        } catch (const std::exception& e) {
            go_on = false;
            _job_failed(e);
        }
    }
    {
        const std::lock_guard lock(mutex_);
        // Erases a single entry, so if two tags were given the same row at once, the other one's
        // entry remains. The row isn't queued again after a failure; row_abandoned tells the job
        // instead.
        in_flight_.erase(std::find(in_flight_.begin(), in_flight_.end(), row));
        if (failure.empty()) written_.push_back(row);
    }
    if (failure.empty() && events_.row_written) events_.row_written(row, reader, seconds);
    if (fatal) stop();
    return go_on;
}

void SeriesWriter::_job_failed(const std::exception& e)
{
    {
        const std::lock_guard lock(mutex_);
        // Several workers may fail at about the same time; only the first reports series_failed
        // and stops the series.
        if (job_failed_) return;
        job_failed_ = true;
    }
    if (events_.series_failed) events_.series_failed(e.what());
    stop();
}

void SeriesWriter::_worker_ended()
{
    SeriesOutcome outcome;
    bool last = false;
    {
        const std::lock_guard lock(mutex_);
        // Counted down under the mutex, so exactly one worker sees zero and sends finished.
        last = --running_workers_ == 0;
        if (last) outcome = _outcome();
    }
    // A worker that ended on a failure leaves the others waiting; when it was the
    // last one with rows left, nobody else is going to write them.
    rows_changed_.notify_all();
    // Called without the lock, because the callback may call stop(), which takes mutex_.
    if (last && events_.finished) events_.finished(outcome);
}

}  // namespace lumeva
