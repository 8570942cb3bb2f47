// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_update.h"

#include "model/translate.h"

#include <algorithm>
#include <chrono>
#include <map>

namespace lumeva {

namespace {

// How often the register is asked whether anything is left to write.
constexpr auto _REMAINING_POLL = std::chrono::milliseconds(1000);

}  // namespace

RegisterUpdate::RegisterUpdate(RegisterSession& session, UpdateRules rules,
                               std::function<std::vector<std::uint8_t>(std::size_t row)> bitmap_of,
                               std::function<std::unique_ptr<TagRegister>()> open_own)
    : session_(session),
      rules_(rules),
      bitmap_of_(std::move(bitmap_of)),
      open_own_(std::move(open_own)),
      // Forced, every tag of the table is written again: those written before now are left.
      since_(rules.force ? std::optional<std::string>(utc_now_text()) : std::nullopt)
{
}

bool RegisterUpdate::_left_over(const RegisterSession::Remaining& left) const
{
    return left.stale > 0 || (rules_.bind_new && left.unbound > 0) || left.written_before > 0;
}

RegisterUpdate::~RegisterUpdate()
{
    end_watch();
}

void RegisterUpdate::bind_rows()
{
    const LayoutTable& table = session_.table();
    session_.with([&](TagRegister& r) {
        r.set_rows(table.name(), table.keys());
        return 0;
    });
}

void RegisterUpdate::prepare(
    SeriesJob& job, std::function<void(const TagUid& uid)> waiting,
    std::function<void(const TagUid& uid, const std::string& reader, const UpdateChoice& choice)> chosen_told)
{
    // The bitmap drawn to compare with the tag is the one written.
    auto chosen = std::make_shared<std::pair<std::mutex, std::map<std::size_t, std::vector<std::uint8_t>>>>();
    job.choose_row = [this, chosen, waiting, chosen_told](const TagUid& uid, const std::string& reader) {
        UpdateChoice c = choose_update(
            session_, uid, reader, rules_, bitmap_of_, [this] { return !stopping_; },
            [&] {
                if (waiting) waiting(uid);
            });
        if (chosen_told) chosen_told(uid, reader, c);
        TagChoice choice;
        choice.note = c.note;
        if (c.kind == UpdateChoice::Kind::current) ++current_;
        if (c.kind == UpdateChoice::Kind::skip) ++skipped_;
        if (c.kind != UpdateChoice::Kind::write) return choice;
        choice.kind = TagChoice::Kind::write;
        choice.row = c.row;
        if (!c.bitmap.empty()) {
            const std::lock_guard lock(chosen->first);
            chosen->second[c.row] = std::move(c.bitmap);
        }
        return choice;
    };
    job.bitmap_of_row = [this, chosen](std::size_t row) {
        {
            const std::lock_guard lock(chosen->first);
            const auto it = chosen->second.find(row);
            if (it != chosen->second.end()) {
                std::vector<std::uint8_t> bitmap = std::move(it->second);
                chosen->second.erase(it);
                return bitmap;
            }
        }
        return bitmap_of_(row);
    };
    job.record_written = [this](std::size_t row, const TagUid& uid, const std::string& reader,
                                const std::vector<std::uint8_t>& bitmap) { session_.record(row, uid, reader, bitmap); };
    job.row_abandoned = [this](std::size_t row, const TagUid&, const std::string& reader) {
        const LayoutTable& table = session_.table();
        session_.with([&](TagRegister& r) {
            r.release(table.name(), table.keys().at(row), session_.claimer(reader));
            return 0;
        });
    };
}

SeriesEvents RegisterUpdate::events(SeriesEvents events)
{
    auto written = std::move(events.row_written);
    events.row_written = [this, written](std::size_t row, const std::string& reader, double seconds) {
        ++written_;
        if (written) written(row, reader, seconds);
    };
    auto failed = std::move(events.row_failed);
    events.row_failed = [this, failed](std::size_t row, const std::string& reader, const std::string& message) {
        ++failed_;
        if (failed) failed(row, reader, message);
    };
    auto series_failed = std::move(events.series_failed);
    events.series_failed = [this, series_failed](const std::string& message) {
        _fail(message);
        if (series_failed) series_failed(message);
    };
    return events;
}

void RegisterUpdate::_fail(const std::string& message)
{
    stopping_ = true;
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = message;
}

void RegisterUpdate::watch(SeriesWriter& writer)
{
    end_watch();
    watch_end_ = false;
    watcher_ = std::thread([this, &writer] {
        std::unique_ptr<TagRegister> own;
        std::unique_lock lock(mutex_);
        while (!watch_end_ && !failure_) {
            lock.unlock();
            const auto began = std::chrono::steady_clock::now();
            bool done = false;
            try {
                if (!own) own = open_own_();
                done = !_left_over(session_.remaining(*own, since_));
            } catch (const std::exception& e) {
                _fail(e.what());
                done = true;
            }
            if (done) {
                stopping_ = true;
                writer.stop();
                return;
            }
            // A large register is read less often: at most a fifth of the time goes to it.
            const auto took = std::chrono::steady_clock::now() - began;
            lock.lock();
            watch_wake_.wait_for(lock, std::max<std::chrono::steady_clock::duration>(_REMAINING_POLL, 4 * took),
                                 [&] { return watch_end_; });
        }
    });
}

void RegisterUpdate::end_watch()
{
    {
        const std::lock_guard lock(mutex_);
        watch_end_ = true;
    }
    watch_wake_.notify_all();
    if (watcher_.joinable()) watcher_.join();
}

RegisterUpdate::Counts RegisterUpdate::counts() const
{
    return {written_, current_, skipped_, failed_};
}

std::optional<std::string> RegisterUpdate::failure() const
{
    const std::lock_guard lock(mutex_);
    return failure_;
}

RegisterUpdate::Summary RegisterUpdate::summary()
{
    Summary s;
    const Counts c = counts();
    s.counts = fill_text(tr_text("TagUpdate", "%1 geschrieben, %2 aktuell, %3 übersprungen, %4 fehlgeschlagen."),
                         {std::to_string(c.written), std::to_string(c.current), std::to_string(c.skipped),
                          std::to_string(c.failed)});
    try {
        const RegisterSession::Remaining left = session_.remaining(since_);
        std::string line = left.stale == 1 ? tr_text("TagUpdate", "Noch veraltet: 1 Tag")
                                           : fill_text(tr_text("TagUpdate", "Noch veraltet: %1 Tags"),
                                                       {std::to_string(left.stale)});
        if (left.row_missing) {
            line += left.row_missing == 1
                        ? tr_text("TagUpdate", "; 1 Tag zeigt eine Zeile, die in der Tabelle fehlt")
                        : fill_text(tr_text("TagUpdate", "; %1 Tags zeigen Zeilen, die in der Tabelle fehlen"),
                                    {std::to_string(left.row_missing)});
        }
        if (rules_.bind_new) {
            line += left.unbound == 1 ? tr_text("TagUpdate", "; 1 Zeile ohne Tag")
                                      : fill_text(tr_text("TagUpdate", "; %1 Zeilen ohne Tag"),
                                                  {std::to_string(left.unbound)});
        }
        if (since_) {
            line += left.written_before == 1
                        ? tr_text("TagUpdate", "; 1 Tag noch nicht neu geschrieben")
                        : fill_text(tr_text("TagUpdate", "; %1 Tags noch nicht neu geschrieben"),
                                    {std::to_string(left.written_before)});
        }
        s.remaining = line + ".";
        s.left_over = _left_over(left);
    } catch (const std::exception& e) {
        s.remaining_failure = e.what();
    }
    return s;
}

}  // namespace lumeva
