// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits for a state the window reaches through its events (queued calls from a
// worker, timers), without polling.
#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

namespace lumeva::test {

// Runs the event loop until done() holds; done() is asked each time the loop
// has handled what is pending and is about to wait for more, so it sees every
// change an event brings, and may itself act on what it sees. False when it does
// not hold after timeout_ms.
template <typename Done>
bool wait_until(Done done, int timeout_ms = 30000)
{
    if (done()) return true;
    QEventLoop loop;
    bool reached = false;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
        if (!reached && done()) {
            reached = true;
            loop.quit();
        }
    });
    timeout.start(timeout_ms);
    loop.exec();
    return reached;
}

}  // namespace lumeva::test
