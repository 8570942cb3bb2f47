// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/app.h"

#include "app/preview_canvas.h"
#include "model/display.h"
#include "render/layer_ops.h"

namespace lumeva {

RgbImage App::_build_current_image(std::vector<ObjectProblem>* problems) const
{
    std::optional<ObjectStore> filled;
    if (problems) return compose_scene(shown_layout(filled), nullptr, *problems);
    return compose_scene(shown_layout(filled));
}

void App::update_preview()
{
    // Composition first: a layout that cannot be composed at all leaves picture,
    // overlay and map as they were. Objects that cannot be drawn show as dashed
    // frames over the tag's picture, which the code check reads as it is.
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    preview_picture_.reset();
    preview_filled_.reset();
    preview_problems_.clear();
    const ObjectStore& shown = shown_layout(preview_filled_);
    RgbImage composed = compose_scene(shown, &boxes, problems);
    std::optional<RgbImage> marked;
    if (!problems.empty()) {
        marked = composed;
        draw_problem_placeholders(*marked, shown, problems, &boxes);
    }
    const RgbImage& seen = marked ? *marked : composed;
    if (tag_view_) {
        preview_photo = tag_view_picture(seen, preview_zoom_);
    } else {
        // The picture takes over the scaled raster instead of copying it.
        auto* scaled = new RgbImage(resize_bicubic(seen, preview_zoom_.width(), preview_zoom_.height()));
        preview_photo = QImage(scaled->px.data(), scaled->width, scaled->height, scaled->width * 3,
                               QImage::Format_RGB888, [](void* raster) { delete static_cast<RgbImage*>(raster); },
                               scaled);
    }
    preview_canvas->set_picture(preview_photo);
    preview_picture_ = std::move(composed);
    preview_problems_ = std::move(problems);
    rendered_bboxes = std::move(boxes);
    draw_selection_overlay();
}

}  // namespace lumeva
