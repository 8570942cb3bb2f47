// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

namespace lumeva {

// The time base of a scan: how long the scan window waits for keys, how long a
// read code stays on screen and how long the loop waits for a frame. Tests pass
// a clock of their own so these waits are exact and take no real time.
class ScanClock {
public:
    using Duration = std::chrono::microseconds;
    virtual ~ScanClock() = default;
    // Monotonic; only differences count.
    virtual Duration now() = 0;
    virtual void sleep(Duration d) = 0;
};

// The steady clock of the machine.
ScanClock& system_scan_clock();

}  // namespace lumeva
