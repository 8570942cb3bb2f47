// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/sleeper.h"

#include <chrono>
#include <thread>

namespace lumeva {

Sleeper real_sleeper()
{
    return [](double seconds) {
        // The comparison is false for NaN too, so NaN returns at once.
        if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    };
}

}  // namespace lumeva
