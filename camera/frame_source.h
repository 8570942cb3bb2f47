// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

namespace cv {
class Mat;
}

namespace lumeva {

// One opened capture device: a real camera or frames played for tests. Releasing
// twice is harmless; the destructor releases as well.
class FrameSource {
public:
    virtual ~FrameSource() = default;
    virtual bool is_opened() const = 0;
    // The next frame in blue-green-red order; false when none arrived.
    virtual bool read(cv::Mat& frame) = 0;
    virtual void release() = 0;
};

// Opens camera device `index` with a capture back end (a cv::CAP_* value). May
// throw; the caller treats that as a camera that does not open.
class FrameSourceFactory {
public:
    virtual ~FrameSourceFactory() = default;
    virtual std::unique_ptr<FrameSource> open(int index, int backend) = 0;
    // The back ends to try, in order.
    virtual std::vector<int> backends() const = 0;
};

}  // namespace lumeva
