// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_session.h"
#include "register/tag_update.h"
#include "tag/pcsc_api.h"
#include "tag/sleeper.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace lumeva {

class SeriesDialog;

// What a series or an update writes (SeriesRun::Job).
struct SeriesRunJob {
    std::vector<std::string> readers;
    std::vector<std::size_t> rows;  // 0-based rows of the table, in the order to write them
    // The tag bitmap of a row, called on the GUI thread; with check its codes
    // are read back too. Raises LumevaError for a row that cannot be written.
    std::function<std::vector<std::uint8_t>(std::size_t row, bool check)> bitmap;
    std::function<std::unique_ptr<PcscApi>()> api;
    Sleeper sleeper;  // real pauses when empty
    // With a register, every written tag is bound to its row there.
    std::shared_ptr<RegisterSession> session;
    // An update (with a session): the tags choose their rows; rows then
    // names every row of the table, each checked before the first tag.
    std::optional<UpdateRules> update;
    // Another connection to the register, for the update's watcher.
    std::function<std::unique_ptr<TagRegister>()> open_register;
};

// A series on the tag library's writer. First every row is drawn and its codes
// read back, one row per turn of the event loop: a row that fails ends the series
// before anything is written. Each row's bitmap is kept, packed, from its check.
// Then the workers run beside the window, and each of their events reaches the
// series window as a queued call on the GUI thread. The bitmaps are unpacked on
// the GUI thread a few rows ahead of the workers, which wait for theirs. With a
// register each written tag is bound to its row there. An update checks every
// row of the table the same way, then each tag laid on chooses its row through
// the register (register/register_update.h) until nothing is left to write or
// the user stops it. Going away stops the series and waits for its workers.
class SeriesRun : public QObject {
    Q_OBJECT
public:
    using Job = SeriesRunJob;

    // finished runs on the GUI thread once the series has ended: with the
    // message of the row that failed the check (nothing written then) or of the
    // register that failed, or empty.
    SeriesRun(SeriesDialog* dialog, std::function<void(const QString& failure)> finished);
    ~SeriesRun() override;

    // Raises LumevaError when the workers cannot be started.
    void start(Job job);
    // The series ends after the tags being written now.
    void stop();
    bool running() const { return running_; }

private:
    class Pictures;
    struct Impl;
    // Checks the next row; after the last one starts the writer.
    void _check_next();
    void _start_writer();
    void _end(const QString& failure);
    // Draws the next row's picture when fewer than the window are drawn ahead.
    void _draw_ahead();
    void _schedule_drawing();

    SeriesDialog* dialog_;
    std::function<void(const QString&)> finished_;
    std::unique_ptr<Impl> impl_;
    bool running_ = false;
};

}  // namespace lumeva
