// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

namespace lumeva {

// Pauses the calling thread for the given number of seconds. Injected so tests
// can record the pauses instead of waiting.
using Sleeper = std::function<void(double seconds)>;

// The sleeper that really waits; it does nothing for 0 or less.
Sleeper real_sleeper();

}  // namespace lumeva
