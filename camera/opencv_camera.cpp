// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/opencv_camera.h"

#include <opencv2/videoio.hpp>
#include <opencv2/videoio/registry.hpp>

namespace lumeva {

namespace {

// Adapts cv::VideoCapture to FrameSource and lists the back ends to try; the device is opened by
// the constructor and given up by release(), which the destructor also calls.
class _OpenCvCapture : public FrameSource {
public:
    _OpenCvCapture(int index, int backend) : capture_(index, backend) {}
    ~_OpenCvCapture() override { release(); }

    bool is_opened() const override { return capture_.isOpened(); }
    // A read that succeeds but leaves the frame empty counts as failed.
    bool read(cv::Mat& frame) override { return capture_.read(frame) && !frame.empty(); }
    void release() override
    {
        // The destructor comes through here, and an exception leaving a destructor would end the
        // process.
        try {
            capture_.release();
        } catch (...) {
        }
    }

private:
    cv::VideoCapture capture_;
};

}  // namespace

std::vector<int> capture_backends()
{
    std::vector<int> list;
    for (const auto api : {cv::CAP_DSHOW, cv::CAP_MSMF}) {
        try {
            if (cv::videoio_registry::hasBackend(api)) list.push_back(api);
        } catch (...) {
        }
    }
    if (list.empty()) list.push_back(cv::CAP_ANY);
    return list;
}

std::unique_ptr<FrameSource> OpenCvCameraFactory::open(int index, int backend)
{
    return std::make_unique<_OpenCvCapture>(index, backend);
}

}  // namespace lumeva
