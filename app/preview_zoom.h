// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"
#include "render/selection_geometry.h"

#include <QImage>

#include <array>

namespace lumeva {

// The preview's scale: "fit" (0) stretches the tag's 296 × 128 to the 380 × 165
// frame; 2, 3 and 4 show each tag pixel as a block of that many screen pixels.
// Every conversion between canvas points and tag pixels goes through here, so
// the picture, the overlay and the hit test agree at every zoom.
struct PreviewZoom {
    static constexpr int FIT = 0;
    static constexpr std::array<int, 4> STEPS = {FIT, 2, 3, 4};
    // From this factor on, the 1-bit view draws a grid between the tag pixels.
    static constexpr int GRID_FROM = 4;

    int factor = FIT;

    double scale_x() const;
    double scale_y() const;
    // The canvas size in screen pixels.
    int width() const;
    int height() const;
    // The tag pixel under a canvas point.
    int to_display_x(double px) const;
    int to_display_y(double py) const;
    Point to_preview(Point display) const;
    // The selection geometry with its preview points at this scale.
    SelectionGeometry on_canvas(SelectionGeometry g) const;

    // The next larger or smaller step (the same at either end).
    PreviewZoom larger() const;
    PreviewZoom smaller() const;
};

// The 1-bit view: the tag's black and white pixels of the composed 296 × 128
// picture, each canvas pixel showing the tag pixel below it (whole blocks from
// 2×, nearest sampling at "fit"). From GRID_FROM a faint line marks the top and
// left edge of every tag pixel.
QImage tag_view_picture(const RgbImage& composed, PreviewZoom zoom);

}  // namespace lumeva
