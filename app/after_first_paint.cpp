// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/after_first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace lumeva {

namespace {

// Watches the paint events of the whole program (the window's children paint
// what is seen, the window itself may not) until one of the window's arrives.
class FirstPaintHook : public QObject {
public:
    FirstPaintHook(QWidget* window, std::function<void()> then) : QObject(window), window_(window), then_(std::move(then))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            QCoreApplication::instance()->removeEventFilter(this);
            // After this paint and those it belongs to have been handled.
            QTimer::singleShot(0, this, [this] {
                const auto then = std::move(then_);
                deleteLater();
                then();
            });
        }
        return false;
    }

private:
    QPointer<QWidget> window_;
    std::function<void()> then_;
};

}  // namespace

void after_first_paint(QWidget* window, std::function<void()> then)
{
    new FirstPaintHook(window, std::move(then));
}

}  // namespace lumeva
