// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <functional>
#include <utility>

namespace lumeva {

// Runs a function once, delay_ms milliseconds from now, on the event loop.
// Injected so tests run the window's timers on a clock of their own.
using DelayedCall = std::function<void(int delay_ms, std::function<void()> run)>;

// The real one: a single-shot timer that is dropped when context goes.
inline DelayedCall qt_delayed_call(QObject* context)
{
    return [context](int delay_ms, std::function<void()> run) { QTimer::singleShot(delay_ms, context, std::move(run)); };
}

}  // namespace lumeva
