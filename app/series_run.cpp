// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/series_run.h"

#include "app/series_dialog.h"
#include "model/errors.h"
#include "model/translate.h"
#include "register/register_update.h"
#include "render/packed_bitmaps.h"
#include "tag/series_writer.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace lumeva {

namespace {

// Rows drawn ahead of the workers: enough that a tag laid on finds its picture
// ready, few enough that a long table is not held in memory.
constexpr std::size_t MIN_DRAWN_AHEAD = 4;

}  // namespace

// The drawn pictures, handed from the GUI thread to the workers. A row keeps its
// picture until it is written, so a failed row offered again finds it.
class SeriesRun::Pictures {
public:
    void put(std::size_t row, std::vector<std::uint8_t> bytes, std::string error)
    {
        {
            const std::lock_guard lock(mutex_);
            ready_[row] = {std::move(bytes), std::move(error)};
        }
        changed_.notify_all();
    }

    // Waits until the row is drawn; raises its failure, or when cancelled.
    std::vector<std::uint8_t> take(std::size_t row)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return cancelled_ || ready_.count(row); });
        if (cancelled_)
            throw LumevaError(
                QCoreApplication::translate("lumeva::SeriesRun", "Die Serie wurde abgebrochen").toStdString());
        const Entry& entry = ready_.at(row);
        if (!entry.error.empty()) throw LumevaError(entry.error);
        return entry.bytes;
    }

    void drop(std::size_t row)
    {
        const std::lock_guard lock(mutex_);
        ready_.erase(row);
    }

    // Every waiting and later take raises.
    void cancel()
    {
        {
            const std::lock_guard lock(mutex_);
            cancelled_ = true;
        }
        changed_.notify_all();
    }

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        std::string error;
    };
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::size_t, Entry> ready_;
    bool cancelled_ = false;
};

// The checked rows' bitmaps of an update, which the workers take in any order.
struct CheckedBitmaps {
    std::mutex mutex;
    PackedBitmaps bitmaps;
};

struct SeriesRun::Impl {
    Job job;
    std::shared_ptr<CheckedBitmaps> update_bitmaps;
    std::unique_ptr<RegisterUpdate> update;
    std::string failure;  // of the register, which ended the series
    std::shared_ptr<Pictures> pictures;
    std::size_t next_to_check = 0;  // index into job.rows, while checking
    PackedBitmaps checked;          // the checked rows' bitmaps, until they are drawn ahead
    bool checking = false;
    bool stop_asked = false;
    std::size_t next_to_draw = 0;  // index into job.rows
    std::set<std::size_t> started;        // rows a worker has taken
    std::set<std::size_t> drawn_waiting;  // rows drawn and not yet taken
    std::size_t window = MIN_DRAWN_AHEAD;
    bool drawing_scheduled = false;
    std::unique_ptr<SeriesWriter> writer;
};

SeriesRun::SeriesRun(SeriesDialog* dialog, std::function<void(const QString&)> finished)
    : dialog_(dialog), finished_(std::move(finished)), impl_(std::make_unique<Impl>())
{
}

SeriesRun::~SeriesRun()
{
    // A worker waiting for a picture gives up, then the writer stops and waits
    // for its workers; their events still queued for this object go with it.
    if (impl_->pictures) impl_->pictures->cancel();
    // The update's watcher ends before the writer it would stop, the writer's
    // workers before the update they call.
    if (impl_->update) {
        impl_->update->stop();
        impl_->update->end_watch();
    }
    impl_->writer.reset();
    impl_->update.reset();
}

void SeriesRun::start(Job job)
{
    if (running_) return;
    if (impl_->update) impl_->update->end_watch();
    impl_->writer.reset();
    impl_->update.reset();
    impl_->update_bitmaps.reset();
    impl_->job = std::move(job);
    impl_->pictures = std::make_shared<Pictures>();
    impl_->next_to_draw = 0;
    impl_->started.clear();
    impl_->drawn_waiting.clear();
    impl_->window = std::max(MIN_DRAWN_AHEAD, 2 * impl_->job.readers.size());
    impl_->next_to_check = 0;
    impl_->checked = {};
    impl_->checking = true;
    impl_->stop_asked = false;
    impl_->failure.clear();
    running_ = true;
    QTimer::singleShot(0, this, [this] { _check_next(); });
}

void SeriesRun::_check_next()
{
    Impl& s = *impl_;
    if (!s.checking) return;
    if (s.stop_asked) {
        _end({});
        return;
    }
    if (s.next_to_check == s.job.rows.size()) {
        s.checking = false;
        try {
            _start_writer();
        } catch (const std::exception& e) {
            _end(QString::fromUtf8(e.what()));
        }
        return;
    }
    const std::size_t row = s.job.rows[s.next_to_check++];
    try {
        s.checked.put(row, s.job.bitmap(row, true));
    } catch (const std::exception& e) {
        QString message = QString::fromUtf8(e.what());
        // The filling names the row itself; the message below names it once.
        const QString named = QString::fromStdString(
            fill_text(tr_text("LayoutFields", "Zeile %1: %2"), {std::to_string(row + 1), ""}));
        if (message.startsWith(named)) message.remove(0, named.size());
        dialog_->row_failed(row, {}, message.toStdString());
        _end(QCoreApplication::translate("lumeva::SeriesRun", "Zeile %1: %2 Nichts wurde geschrieben.")
                 .arg(row + 1)
                 .arg(message));
        return;
    }
    dialog_->rows_checked(s.next_to_check, s.job.rows.size());
    QTimer::singleShot(0, this, [this] { _check_next(); });
}

void SeriesRun::_end(const QString& failure)
{
    impl_->checking = false;
    running_ = false;
    if (finished_) finished_(failure);
}

void SeriesRun::_start_writer()
{
    Impl& s = *impl_;
    // Each event is copied into a call on the GUI thread; the series window is
    // there as long as this object, which owns the writer.
    auto later = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    const bool update = s.job.update && s.job.session;
    SeriesEvents events;
    events.waiting_for_tag = [this, later](const std::string& reader) {
        later([this, reader] { dialog_->reader_waiting(reader, false); });
    };
    events.waiting_for_removal = [this, later](const std::string& reader) {
        later([this, reader] { dialog_->reader_waiting(reader, true); });
    };
    events.row_started = [this, later, update](std::size_t row, const std::string& reader) {
        later([this, row, reader, update] {
            if (!update) {
                impl_->started.insert(row);
                impl_->drawn_waiting.erase(row);
                _schedule_drawing();
            }
            dialog_->row_started(row, reader);
        });
    };
    events.tag_identified = [this, later](std::size_t row, const std::string&, const TagUid& uid) {
        later([this, row, uid] { dialog_->row_identified(row, uid); });
    };
    events.progress = [this, later](std::size_t row, const std::string& reader, const SendProgress& progress) {
        later([this, row, reader, progress] { dialog_->row_progress(row, reader, progress); });
    };
    events.row_written = [this, later](std::size_t row, const std::string& reader, double seconds) {
        later([this, row, reader, seconds] {
            impl_->pictures->drop(row);
            dialog_->row_written(row, reader, seconds);
        });
    };
    events.row_failed = [this, later](std::size_t row, const std::string& reader, const std::string& message) {
        later([this, row, reader, message] { dialog_->row_failed(row, reader, message); });
    };
    events.reader_failed = [this, later](const std::string& reader, const std::string& message) {
        later([this, reader, message] { dialog_->reader_failed(reader, message); });
    };
    events.series_failed = [this, later](const std::string& message) {
        later([this, message] {
            if (impl_->failure.empty()) impl_->failure = message;
        });
    };
    // What an update chose for the tag on a reader, which the worker tells as
    // skipped right after the choice, on the same thread: a current tag is told
    // on its row, an unknown one in the window's words.
    struct Chosen {
        std::optional<std::size_t> current_row;
        bool unknown = false;
    };
    auto chosen = std::make_shared<std::pair<std::mutex, std::map<std::string, Chosen>>>();
    events.tag_skipped = [this, later, chosen](const std::string& reader, const TagUid& uid, const std::string& note) {
        Chosen told;
        {
            const std::lock_guard lock(chosen->first);
            if (const auto it = chosen->second.find(reader); it != chosen->second.end()) {
                told = it->second;
                chosen->second.erase(it);
            }
        }
        if (told.current_row) {
            later([this, row = *told.current_row, uid] { dialog_->row_current(row, uid); });
            return;
        }
        const std::string shown =
            told.unknown ? QCoreApplication::translate("lumeva::SeriesRun",
                                                       "unbekannt („Neue Tags binden“ bindet ihn an die nächste freie Zeile)")
                               .toStdString()
                         : note;
        later([this, reader, uid, shown] { dialog_->tag_skipped(reader, uid, shown); });
    };
    events.finished = [this, later](const SeriesOutcome&) {
        later([this] {
            if (impl_->writer) impl_->writer->wait();
            QString failure = QString::fromStdString(impl_->failure);
            if (impl_->update) {
                impl_->update->end_watch();
                const RegisterUpdate::Summary summary = impl_->update->summary();
                if (failure.isEmpty())
                    failure = QString::fromStdString(impl_->update->failure().value_or(summary.remaining_failure));
                QString text = QString::fromStdString(summary.counts);
                if (!summary.remaining.empty()) text += QChar('\n') + QString::fromStdString(summary.remaining);
                dialog_->update_summary(text);
            }
            _end(failure);
        });
    };

    SeriesJob series;
    series.readers = s.job.readers;
    // Stopp during the check ends the series before the writer starts.
    if (s.stop_asked) {
        _end({});
        return;
    }
    series.make_api = s.job.api;
    series.sleeper = s.job.sleeper;
    if (update) {
        // Every row was checked and kept; the tags ask for theirs in any order.
        s.update_bitmaps = std::make_shared<CheckedBitmaps>();
        s.update_bitmaps->bitmaps = std::move(s.checked);
        s.checked = {};
        auto bitmap_of = [bitmaps = s.update_bitmaps](std::size_t row) {
            const std::lock_guard lock(bitmaps->mutex);
            std::optional<std::vector<std::uint8_t>> kept = bitmaps->bitmaps.get(row);
            if (!kept) throw LumevaError(QCoreApplication::translate("lumeva::SeriesRun", "Zeile %1 wurde nicht geprüft")
                                             .arg(row + 1)
                                             .toStdString());
            return std::move(*kept);
        };
        s.update = std::make_unique<RegisterUpdate>(*s.job.session, *s.job.update, bitmap_of, s.job.open_register);
        s.update->bind_rows();
        s.update->prepare(series, {}, [chosen](const TagUid&, const std::string& reader, const UpdateChoice& c) {
            if (c.kind == UpdateChoice::Kind::write) return;
            Chosen told;
            if (c.kind == UpdateChoice::Kind::current) told.current_row = c.row;
            told.unknown = c.unknown;
            const std::lock_guard lock(chosen->first);
            chosen->second[reader] = told;
        });
        events = s.update->events(std::move(events));
    } else {
        series.rows = s.job.rows;
        series.bitmap_of_row = [pictures = s.pictures](std::size_t row) { return pictures->take(row); };
        if (s.job.session) {
            series.record_written = [session = s.job.session](std::size_t row, const TagUid& uid,
                                                              const std::string& reader,
                                                              const std::vector<std::uint8_t>& bitmap) {
                session->record(row, uid, reader, bitmap);
            };
        }
    }
    try {
        s.writer = std::make_unique<SeriesWriter>(std::move(series), std::move(events));
        s.writer->start();
    } catch (const std::system_error&) {
        // No threads to be had: the workers that did start are stopped.
        s.pictures->cancel();
        s.writer.reset();
        throw LumevaError(
            QCoreApplication::translate("lumeva::SeriesRun", "Die Serie konnte nicht gestartet werden").toStdString());
    }
    if (s.update) {
        s.update->watch(*s.writer);
    } else {
        _schedule_drawing();
    }
}

void SeriesRun::stop()
{
    impl_->stop_asked = true;
    if (impl_->update) impl_->update->stop();
    if (impl_->writer) impl_->writer->stop();
}

void SeriesRun::_schedule_drawing()
{
    if (impl_->drawing_scheduled) return;
    impl_->drawing_scheduled = true;
    // One row per turn of the event loop, so the window stays responsive.
    QTimer::singleShot(0, this, [this] {
        impl_->drawing_scheduled = false;
        _draw_ahead();
    });
}

void SeriesRun::_draw_ahead()
{
    Impl& s = *impl_;
    if (!running_ || s.next_to_draw >= s.job.rows.size()) return;
    if (s.drawn_waiting.size() >= s.window) return;  // a worker's next row starts the drawing again
    const std::size_t row = s.job.rows[s.next_to_draw++];
    if (!s.started.count(row)) s.drawn_waiting.insert(row);
    std::vector<std::uint8_t> bytes;
    std::string error;
    try {
        // The check drew the row already.
        if (auto kept = s.checked.get(row)) {
            bytes = std::move(*kept);
            s.checked.drop(row);
        } else {
            bytes = s.job.bitmap(row, false);
        }
    } catch (const std::exception& e) {
        error = e.what();
        if (error.empty())
            error = QCoreApplication::translate("lumeva::SeriesRun", "Unerwarteter Fehler").toStdString();
    }
    s.pictures->put(row, std::move(bytes), std::move(error));
    _schedule_drawing();
}

}  // namespace lumeva
