// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_session.h"
#include "register/tag_update.h"
#include "tag/series_writer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace lumeva {

// An update on the series writer, as the command line and the editor run it:
// each tag laid on is identified by its UID and chooses its row (choose_update);
// a written row is recorded in the register, a row chosen but not written gives
// its claim back; a watcher on a connection of its own stops the writer once the
// register holds nothing more to write, whichever station wrote the last tag
// (forced: until every tag of the table's rows is written again).
class RegisterUpdate {
public:
    struct Counts {
        std::size_t written = 0;
        std::size_t current = 0;
        std::size_t skipped = 0;
        std::size_t failed = 0;
    };

    // bitmap_of gives a row's tag picture (0-based row), called on the worker
    // threads, possibly several at once; open_own opens another connection to
    // the same register, for the watcher.
    RegisterUpdate(RegisterSession& session, UpdateRules rules,
                   std::function<std::vector<std::uint8_t>(std::size_t row)> bitmap_of,
                   std::function<std::unique_ptr<TagRegister>()> open_own);
    // Ends the watcher.
    ~RegisterUpdate();
    RegisterUpdate(const RegisterUpdate&) = delete;
    RegisterUpdate& operator=(const RegisterUpdate&) = delete;

    // Hands every table row to the register as a row a new tag may be bound to.
    void bind_rows();
    // Sets the job's choose_row, bitmap_of_row, record_written and row_abandoned;
    // waiting is told when a tag waits for a row that other stations hold, chosen
    // what each tag gets (on the worker threads).
    void prepare(SeriesJob& job, std::function<void(const TagUid& uid)> waiting = {},
                 std::function<void(const TagUid& uid, const std::string& reader, const UpdateChoice& choice)> chosen =
                     {});
    // The events with the update's part added: written and failed rows are
    // counted, and a failure of the register is kept.
    SeriesEvents events(SeriesEvents events);

    // Starts the watcher, which stops writer once nothing is left to write or the
    // register fails. writer must outlive end_watch().
    void watch(SeriesWriter& writer);
    // Ends the watcher; call once the writer has ended.
    void end_watch();
    // A tag waiting for a row that other stations hold gives up (the user stops).
    void stop() { stopping_ = true; }

    Counts counts() const;
    // The failure that ended the update (the register lost), or none.
    std::optional<std::string> failure() const;

    // What the closing lines say: the counts ("1 geschrieben, 2 aktuell, …") and
    // how many tags are still stale, with left_over when anything is still to
    // write. remaining is empty when the register cannot tell any more; the
    // failure (or remaining_failure) says why.
    struct Summary {
        std::string counts;
        std::string remaining;
        std::string remaining_failure;
        bool left_over = true;
    };
    Summary summary();

private:
    void _fail(const std::string& message);
    // Whether anything is still to write: a stale tag, with bind_new a row
    // without a tag, with force a tag not written since the update began.
    bool _left_over(const RegisterSession::Remaining& left) const;

    RegisterSession& session_;
    UpdateRules rules_;
    std::function<std::vector<std::uint8_t>(std::size_t row)> bitmap_of_;
    std::function<std::unique_ptr<TagRegister>()> open_own_;
    std::optional<std::string> since_;
    std::atomic<std::size_t> written_ = 0, current_ = 0, skipped_ = 0, failed_ = 0;
    std::atomic<bool> stopping_ = false;
    mutable std::mutex mutex_;
    std::optional<std::string> failure_;
    std::condition_variable watch_wake_;
    bool watch_end_ = false;
    std::thread watcher_;
};

}  // namespace lumeva
