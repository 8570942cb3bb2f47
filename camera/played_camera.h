// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"

#include <opencv2/core/mat.hpp>

#include <functional>
#include <map>

namespace lumeva {

// What one simulated camera does. Every opening plays the frames from the start.
struct PlayedCamera {
    bool opens = true;             // false: the device reports itself closed
    bool open_throws = false;      // opening raises an error
    std::vector<int> backends;     // the back ends it opens with; empty: every one
    std::vector<cv::Mat> frames;   // delivered in order, one per read
    bool repeat = true;            // after the last frame start again; false: every later read fails
    // Called at the start of every read with its number (1 for the first read of
    // an opening), before the frame is delivered; tests press keys or close the
    // scan window here.
    std::function<void(int read_number)> on_read;

    static PlayedCamera delivering(std::vector<cv::Mat> frames, bool repeat = true)
    {
        PlayedCamera c;
        c.frames = std::move(frames);
        c.repeat = repeat;
        return c;
    }
    static PlayedCamera without_frames() { return PlayedCamera{}; }
    static PlayedCamera not_opening()
    {
        PlayedCamera c;
        c.opens = false;
        return c;
    }
    static PlayedCamera throwing()
    {
        PlayedCamera c;
        c.open_throws = true;
        return c;
    }
};

// Cameras that play given frames, keyed by camera index; other indices do not
// open. Counts the sources it hands out that are still open, so tests can check
// that every path releases them.
class PlayedCameraFactory : public FrameSourceFactory {
public:
    PlayedCameraFactory() = default;
    explicit PlayedCameraFactory(std::map<int, PlayedCamera> cameras) : cameras_(std::move(cameras)) {}

    void set_camera(int index, PlayedCamera camera) { cameras_[index] = std::move(camera); }

    std::unique_ptr<FrameSource> open(int index, int backend) override;
    std::vector<int> backends() const override { return backends_; }
    void set_backends(std::vector<int> list) { backends_ = std::move(list); }

    int open_sources() const { return open_sources_; }
    // (index, back end) of every opening, in order.
    const std::vector<std::pair<int, int>>& openings() const { return openings_; }

private:
    std::map<int, PlayedCamera> cameras_;
    std::vector<int> backends_{0};
    int open_sources_ = 0;
    std::vector<std::pair<int, int>> openings_;
};

}  // namespace lumeva
