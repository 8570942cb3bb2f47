// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "camera/frame_source.h"

namespace lumeva {

// DirectShow, then Media Foundation, those this OpenCV build provides; when it
// provides neither, only the automatic choice (cv::CAP_ANY).
std::vector<int> capture_backends();

// Real cameras through cv::VideoCapture.
class OpenCvCameraFactory : public FrameSourceFactory {
public:
    std::unique_ptr<FrameSource> open(int index, int backend) override;
    std::vector<int> backends() const override { return capture_backends(); }
};

}  // namespace lumeva
