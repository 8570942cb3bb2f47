// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera_frames.h"

#include "render/render_object.h"

#include <gtest/gtest.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>

namespace lumeva::test {

namespace {

// Turns layout objects into simulated camera frames. An object is rendered, laid over light paper
// with a margin, shrunk or enlarged to fit, copied onto a plain desk, then blurred and given
// noise. The noise generator starts from a fixed seed, so the same object and settings give the
// same frame on each run.
constexpr int _FRAME_W = 640;
constexpr int _FRAME_H = 480;

cv::Mat _desk()
{
    return cv::Mat(_FRAME_H, _FRAME_W, CV_8UC3, cv::Scalar(120, 125, 130));
}

// The layer over white paper as a grey-ish BGR picture, scaled like a camera
// would see it, at most max_size.
cv::Mat _paper(const LayoutObject& obj, double scale, cv::Size max_size)
{
    const std::optional<Rendered> r = render_object(obj);
    if (!r) {
        ADD_FAILURE() << "object draws nothing: " << kind_word(obj.type) << " " << obj.content.value_or("");
        // ADD_FAILURE records the failure but lets the code run on, so the caller still needs a
        // picture that can be scaled and placed.
        return cv::Mat(10, 10, CV_8UC3, cv::Scalar(235, 235, 235));
    }
    const Layer& layer = r->layer;
    // Paper with a margin (the quiet zone a label would have), ink a little lighter than black.
    const int margin = 40;
    cv::Mat paper(layer.height() + 2 * margin, layer.width() + 2 * margin, CV_8UC3, cv::Scalar(232, 236, 238));
    for (int y = 0; y < layer.height(); ++y) {
        for (int x = 0; x < layer.width(); ++x) {
            const Rgba p = layer.at(x, y);
            const double a = p.a / 255.0;
            cv::Vec3b& out = paper.at<cv::Vec3b>(y + margin, x + margin);
            const auto mix = [&](int ink, int base) {
                // Decided for each colour channel: below 128 it becomes 30, otherwise it takes the
                // paper's value, so a white background vanishes into the paper. Alpha then blends
                // the two: black at alpha 128 over 232 gives about 130.
                const int v = ink < 128 ? 30 : base;  // dark ink, or the paper
                return static_cast<unsigned char>(a * v + (1 - a) * base);
            };
            out = cv::Vec3b(mix(p.b, out[0]), mix(p.g, out[1]), mix(p.r, out[2]));
        }
    }
    // The smallest factor wins, which keeps the proportions. Paper of 200 × 200 with scale 2 and
    // room for 520 × 320 is limited by its height to 1.6 and ends up 320 × 320.
    scale = std::min({scale, static_cast<double>(max_size.width) / paper.cols,
                      static_cast<double>(max_size.height) / paper.rows});
    cv::Mat scaled;
    cv::resize(paper, scaled, cv::Size(), scale, scale, cv::INTER_LINEAR);
    return scaled;
}

void _place(cv::Mat& frame, const cv::Mat& picture, cv::Point at)
{
    // The intersection cuts off what would pass the right or bottom edge. The picture is read from
    // its own top-left corner, which matches the target only while `at` has no negative
    // coordinate.
    const cv::Rect target = cv::Rect(at, picture.size()) & cv::Rect(0, 0, frame.cols, frame.rows);
    picture(cv::Rect(0, 0, target.width, target.height)).copyTo(frame(target));
}

cv::Mat _camera_like(cv::Mat frame, double blur_sigma)
{
    if (blur_sigma > 0) cv::GaussianBlur(frame, frame, cv::Size(0, 0), blur_sigma);
    // Noise goes both ways, so it needs a signed type; the conversion back to 8 bits clamps sums
    // to 0..255 instead of wrapping them.
    cv::Mat noise(frame.size(), CV_16SC3);
    cv::RNG rng(7);
    rng.fill(noise, cv::RNG::NORMAL, 0, 4);
    cv::Mat noisy;
    frame.convertTo(noisy, CV_16SC3);
    noisy += noise;
    noisy.convertTo(frame, CV_8UC3);
    return frame;
}

}  // namespace

LayoutObject qr_object(const std::string& content)
{
    LayoutObject obj;
    obj.id = "0000c0de";
    obj.type = ObjectKind::qr;
    obj.content = content;
    obj.x = 10;
    obj.y = 10;
    obj.width = 120;
    obj.height = 120;
    obj.background = Colour::white;
    return obj;
}

LayoutObject barcode_object(BarcodeType barcode_type, const std::string& content)
{
    LayoutObject obj;
    obj.id = "0000ba5e";
    obj.type = ObjectKind::barcode;
    obj.barcode_type = barcode_type;
    obj.content = content;
    obj.x = 10;
    obj.y = 10;
    obj.text_size = 12;
    obj.show_text = true;
    obj.background = Colour::white;
    return obj;
}

cv::Mat camera_picture(const LayoutObject& obj, double scale, cv::Point at, double blur_sigma)
{
    cv::Mat frame = _desk();
    // Taking `at` off twice leaves the same border on the far sides; the default {60, 80} leaves
    // 520 × 320.
    _place(frame, _paper(obj, scale, cv::Size(_FRAME_W - 2 * at.x, _FRAME_H - 2 * at.y)), at);
    return _camera_like(frame, blur_sigma);
}

cv::Mat camera_picture_pair(const LayoutObject& top, const LayoutObject& bottom, int& split_y, double scale)
{
    cv::Mat frame = _desk();
    // Each picture is at most 200 rows high, so the lower one ends by row 460 of 480. With 200
    // rows the upper one covers 40 to 239, the lower one starts at 260, and split_y is 250, the
    // middle of the gap.
    const cv::Mat a = _paper(top, scale, cv::Size(_FRAME_W - 20, _FRAME_H / 2 - 40));
    const cv::Mat b = _paper(bottom, scale, cv::Size(_FRAME_W - 20, _FRAME_H / 2 - 40));
    _place(frame, a, {10, 40});
    _place(frame, b, {10, 60 + a.rows});
    split_y = 50 + a.rows;
    return _camera_like(frame, 0.8);
}

cv::Mat blank_frame()
{
    return _camera_like(_desk(), 1.0);
}

}  // namespace lumeva::test
