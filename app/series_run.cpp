#include "app/series_run.h"

#include "app/series_dialog.h"
#include "model/errors.h"
#include "tag/series_writer.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <exception>
#include <utility>

namespace lumeva {

struct SeriesRun::Impl {
    std::unique_ptr<SeriesWriter> writer;
};

SeriesRun::SeriesRun(SeriesDialog* dialog, std::function<void()> finished)
    : dialog_(dialog), finished_(std::move(finished)), impl_(std::make_unique<Impl>())
{
}

SeriesRun::~SeriesRun()
{
    // The writer stops and waits for its workers; their events still queued for
    // this object are dropped with it.
    impl_->writer.reset();
}

void SeriesRun::start(Job job)
{
    if (running_) return;
    impl_->writer.reset();
    // Each event is copied into a call on the GUI thread; the series window is
    // there as long as this object, which owns the writer.
    auto later = [this](std::function<void()> call) {
        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
    };
    SeriesEvents events;
    events.waiting_for_tag = [this, later](const std::string& reader) {
        later([this, reader] { dialog_->reader_waiting(reader, false); });
    };
    events.waiting_for_removal = [this, later](const std::string& reader) {
        later([this, reader] { dialog_->reader_waiting(reader, true); });
    };
    events.row_started = [this, later](std::size_t row, const std::string& reader) {
        later([this, row, reader] { dialog_->row_started(row, reader); });
    };
    events.progress = [this, later](std::size_t row, const std::string& reader, const SendProgress& progress) {
        later([this, row, reader, progress] { dialog_->row_progress(row, reader, progress); });
    };
    events.row_written = [this, later](std::size_t row, const std::string& reader, double seconds) {
        later([this, row, reader, seconds] { dialog_->row_written(row, reader, seconds); });
    };
    events.row_failed = [this, later](std::size_t row, const std::string& reader, const std::string& message) {
        later([this, row, reader, message] { dialog_->row_failed(row, reader, message); });
    };
    events.reader_failed = [this, later](const std::string& reader, const std::string& message) {
        later([this, reader, message] { dialog_->reader_failed(reader, message); });
    };
    events.finished = [this, later](const SeriesOutcome&) {
        later([this] {
            if (impl_->writer) impl_->writer->wait();
            running_ = false;
            if (finished_) finished_();
        });
    };

    SeriesJob series;
    series.readers = std::move(job.readers);
    series.rows = std::move(job.rows);
    series.bitmap_of_row = std::move(job.bitmap);
    series.make_api = std::move(job.api);
    series.sleeper = std::move(job.sleeper);
    try {
        impl_->writer = std::make_unique<SeriesWriter>(std::move(series), std::move(events));
        running_ = true;
        impl_->writer->start();
    } catch (const std::system_error&) {
        // No threads to be had: the workers that did start are stopped.
        impl_->writer.reset();
        running_ = false;
        throw LumevaError(QCoreApplication::translate("SeriesRun", "Die Serie konnte nicht gestartet werden")
                              .toStdString());
    }
}

void SeriesRun::stop()
{
    if (impl_->writer) impl_->writer->stop();
}

}  // namespace lumeva
