// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/scan_clock.h"

#include <functional>
#include <map>

namespace lumeva {

// A scan clock for tests: time moves only when the scan sleeps or the test
// advances it, and actions set for a moment run once time reaches it (in the
// order of their moments). Starts at zero.
class PlayedClock : public ScanClock {
public:
    Duration now() override { return now_; }
    void sleep(Duration d) override { advance(d); }

    void advance(Duration d)
    {
        now_ += d;
        while (!actions_.empty() && actions_.begin()->first <= now_) {
            auto action = std::move(actions_.begin()->second);
            actions_.erase(actions_.begin());
            action();
        }
    }
    // Runs `action` once the clock reaches `at`.
    void call_at(Duration at, std::function<void()> action) { actions_.emplace(at, std::move(action)); }

private:
    Duration now_{0};
    std::multimap<Duration, std::function<void()>> actions_;
};

}  // namespace lumeva
