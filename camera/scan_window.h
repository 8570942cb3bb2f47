// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/scan_clock.h"

#include <QImage>
#include <QWidget>

#include <deque>

namespace cv {
class Mat;
}

namespace lumeva {

// The live window of a scan: shows each frame at its own size (not resizable),
// collects key presses for the scan loop's polling and counts as closed once the
// user closes it. It blocks input to the other windows while it is open, since
// the main window does not react during a scan anyway.
class ScanWindow : public QWidget {
    Q_OBJECT
public:
    // clock: what poll_key() waits by.
    explicit ScanWindow(const QString& title, QWidget* parent = nullptr, ScanClock& clock = system_scan_clock());

    // Shows a blue-green-red frame; the first one puts the window on screen.
    void show_frame(const cv::Mat& bgr_frame);

    // Lets the window process its events for up to timeout_ms milliseconds of its
    // clock, in steps of 0.2 ms, and
    // returns the code of the first key pressed in that time (its character
    // code, 27 for Esc), or -1 when none. A key pressed earlier and not yet
    // polled is returned at once.
    int poll_key(int timeout_ms);

    // True once a frame has been shown; is_closed() then says whether the user
    // has closed the window since.
    bool was_shown() const { return shown_; }
    bool is_closed() const { return shown_ && !isVisible(); }

    const QImage& shown_frame() const { return image_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    ScanClock& clock_;
    QImage image_;
    std::deque<int> keys_;
    bool shown_ = false;
};

}  // namespace lumeva
