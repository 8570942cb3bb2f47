// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/scan_clock.h"

#include <thread>

namespace lumeva {

namespace {

// Implements ScanClock with the machine's steady clock and a sleep of the calling thread, shared
// as one instance created on first use.
class _SteadyClock : public ScanClock {
public:
    Duration now() override
    {
        return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
    }
    void sleep(Duration d) override { std::this_thread::sleep_for(d); }
};

}  // namespace

ScanClock& system_scan_clock()
{
    static _SteadyClock clock;
    return clock;
}

}  // namespace lumeva
