#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace lumeva::test {

// Runs act(dialog) on the first modal widget of type T that comes up while the
// caller blocks in a modal loop (polled every 10 ms).
template <typename T>
void when_modal(std::function<void(T*)> act)
{
    auto timer = std::make_shared<QTimer>();
    timer->setInterval(10);
    QObject::connect(timer.get(), &QTimer::timeout, [timer, act] {
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            act(dialog);
        }
    });
    timer->start();
}

}  // namespace lumeva::test
