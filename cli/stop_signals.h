// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace lumeva::cli {

// Blocks SIGINT and SIGTERM in this thread and in every thread started from it,
// and takes them in a thread of its own, which calls on_signal (a series is asked to stop). The mask
// is put back when this goes.
class StopSignals {
public:
    explicit StopSignals(std::function<void()> on_signal);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    void _take();

    std::function<void()> on_signal_;
    sigset_t set_{};
    sigset_t previous_{};
    std::thread thread_;
};

}  // namespace lumeva::cli
