// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/stop_signals.h"

#include <cerrno>

#include <pthread.h>
#include <unistd.h>

namespace lumeva::cli {

StopSignals::StopSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal))
{
    sigemptyset(&set_);
    sigaddset(&set_, SIGINT);
    sigaddset(&set_, SIGTERM);
    sigaddset(&set_, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &set_, &previous_);
    thread_ = std::thread([this] { _take(); });
}

StopSignals::~StopSignals()
{
    // SIGUSR2 sent to the thread itself only ends it.
    pthread_kill(thread_.native_handle(), SIGUSR2);
    thread_.join();
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

void StopSignals::_take()
{
    for (;;) {
        siginfo_t info{};
        const int signal = sigwaitinfo(&set_, &info);
        if (signal < 0 && errno == EINTR) continue;
        if (signal < 0) return;
        // Only the SIGUSR2 of the destructor ends the thread; one from outside
        // is ignored, so Ctrl+C keeps working.
        if (signal == SIGUSR2) {
            if (info.si_pid == ::getpid()) return;
            continue;
        }
        on_signal_();
    }
}

}  // namespace lumeva::cli
