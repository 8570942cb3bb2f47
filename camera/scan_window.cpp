// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/scan_window.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <opencv2/core/mat.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace lumeva {

// Shows camera frames in a modal Qt window that the caller polls for keys, with no event loop of
// its own. show_frame stores a copy that paintEvent draws; keyPressEvent fills the queue that
// poll_key empties. Painting and key handling depend on poll_key being called regularly, because
// it processes the pending events.
ScanWindow::ScanWindow(const QString& title, QWidget* parent, ScanClock& clock)
    : QWidget(parent, Qt::Window), clock_(clock)
{
    setWindowTitle(title);
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
}

void ScanWindow::show_frame(const cv::Mat& bgr_frame)
{
    cv::Mat rgb;
    if (bgr_frame.channels() == 1) cv::cvtColor(bgr_frame, rgb, cv::COLOR_GRAY2RGB);
    else if (bgr_frame.channels() == 4) cv::cvtColor(bgr_frame, rgb, cv::COLOR_BGRA2RGB);
    else cv::cvtColor(bgr_frame, rgb, cv::COLOR_BGR2RGB);
    // The QImage at first only wraps rgb's pixels, which are freed when this function returns,
    // hence the deep copy.
    image_ = QImage(rgb.data, rgb.cols, rgb.rows, static_cast<qsizetype>(rgb.step), QImage::Format_RGB888).copy();
    if (size() != image_.size() || !shown_) setFixedSize(image_.size());
    if (!shown_) {
        shown_ = true;
        show();
        raise();
        activateWindow();
        setFocus();
    }
    update();
}

int ScanWindow::poll_key(int timeout_ms)
{
    using namespace std::chrono;
    const ScanClock::Duration end = clock_.now() + duration_cast<ScanClock::Duration>(milliseconds(timeout_ms));
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!keys_.empty()) {
            const int key = keys_.front();
            keys_.pop_front();
            return key;
        }
        const ScanClock::Duration left = end - clock_.now();
        if (left <= ScanClock::Duration::zero()) return -1;
        // Sleeps in slices of at most 200 µs so that a key is noticed soon, not after the whole
        // wait.
        clock_.sleep(std::min<ScanClock::Duration>(left, microseconds(200)));
    }
}

void ScanWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, image_);
}

void ScanWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc is queued as 27 and a key with text as its first character, so q arrives as 113.
    if (event->key() == Qt::Key_Escape) keys_.push_back(27);
    else if (!event->text().isEmpty()) keys_.push_back(static_cast<int>(event->text().at(0).unicode()));
    else keys_.push_back(event->key());
}

}  // namespace lumeva
