// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QWidget;

namespace lumeva {

// Runs `then` once, right after the first paint of the window has been handled:
// for start-up work that the window's first picture does not show.
void after_first_paint(QWidget* window, std::function<void()> then);

}  // namespace lumeva
