// SPDX-License-Identifier: GPL-3.0-or-later
// An empty Qt window that writes "painted" after its first paint, as the
// editor does with LUMEVA_FIRST_PAINT=report (and quits then with =exit): the
// floor for its start.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            done_ = true;
            QTimer::singleShot(0, this, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                if (qgetenv("LUMEVA_FIRST_PAINT") == "exit") QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    FirstPaint first_paint;
    application.installEventFilter(&first_paint);
    QWidget window;
    window.resize(640, 480);
    window.show();
    return application.exec();
}
