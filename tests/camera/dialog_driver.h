// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lumeva::test {

// Runs act(dialog) on the first modal widget of type T that comes up while the
// caller blocks in a modal loop (polled every 10 ms). The timer belongs to the
// application and deletes itself once it has acted; the slot holds only a plain
// pointer to it, so nothing keeps it alive in a cycle.
template <typename T>
void when_modal(std::function<void(T*)> act)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

}  // namespace lumeva::test
