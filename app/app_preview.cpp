#include "app/app.h"

#include "app/preview_canvas.h"
#include "model/display.h"
#include "render/layer_ops.h"

namespace lumeva {

RgbImage App::_build_current_image() const
{
    std::optional<ObjectStore> filled;
    return compose_scene(shown_layout(filled));
}

void App::update_preview()
{
    // Composition first: a rasterizer failure leaves picture, overlay and map
    // as they were.
    DrawnBoxMap boxes;
    preview_picture_.reset();
    preview_filled_.reset();
    RgbImage composed = compose_scene(shown_layout(preview_filled_), &boxes);
    if (tag_view_) {
        preview_photo = tag_view_picture(composed, preview_zoom_);
    } else {
        // The picture takes over the scaled raster instead of copying it.
        auto* scaled = new RgbImage(resize_bicubic(composed, preview_zoom_.width(), preview_zoom_.height()));
        preview_photo = QImage(scaled->px.data(), scaled->width, scaled->height, scaled->width * 3,
                               QImage::Format_RGB888, [](void* raster) { delete static_cast<RgbImage*>(raster); },
                               scaled);
    }
    preview_canvas->set_picture(preview_photo);
    preview_picture_ = std::move(composed);
    rendered_bboxes = std::move(boxes);
    draw_selection_overlay();
}

}  // namespace lumeva
