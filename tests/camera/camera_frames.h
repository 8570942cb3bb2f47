// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"

#include <opencv2/core/mat.hpp>

#include <string>

namespace lumeva::test {

// A qr record and a barcode record as the editor creates them.
LayoutObject qr_object(const std::string& content);
LayoutObject barcode_object(BarcodeType barcode_type, const std::string& content);

// What a camera sees of the object: rendered through render_object, scaled by
// `scale` (less when it would not fit), placed on a grey desk at `at` of a 640 × 480 blue-green-red frame,
// blurred with `blur_sigma` and given a little noise. Fails the test when the
// object draws nothing.
cv::Mat camera_picture(const LayoutObject& obj, double scale = 2.0, cv::Point at = {60, 80}, double blur_sigma = 1.0);

// Two pictures in one frame, one above the other; split_y is a row between them.
cv::Mat camera_picture_pair(const LayoutObject& top, const LayoutObject& bottom, int& split_y, double scale = 1.5);

// An empty desk.
cv::Mat blank_frame();

}  // namespace lumeva::test
