#include "app/app.h"

#include "app/preview_canvas.h"
#include "model/display.h"
#include "render/layer_ops.h"

namespace lumeva {

RgbImage App::_build_current_image() const
{
    return compose_scene(store);
}

void App::update_preview()
{
    // Composition first: a rasterizer failure leaves picture, overlay and map
    // as they were.
    DrawnBoxMap boxes;
    const RgbImage composed = compose_scene(store, &boxes);
    const RgbImage scaled = resize_bicubic(composed, PREVIEW_W, PREVIEW_H);
    QImage picture(scaled.px.data(), scaled.width, scaled.height, scaled.width * 3, QImage::Format_RGB888);
    preview_photo = picture.copy();
    preview_canvas->set_picture(preview_photo);
    rendered_bboxes = std::move(boxes);
    draw_selection_overlay();
}

// The selection overlay: the rotated outline and the handles of the selected
// object, drawn only when it has a drawn box. The preview's direct manipulation
// brings the drawing; until then the selection is shown by its panel alone.
void App::draw_selection_overlay()
{
    const auto& id = store.selected_object_id();
    if (!id || !rendered_bboxes.find(*id)) return;
}

// Mouse handling on the preview: press, double press, drag and release, in
// canvas coordinates. Not built yet; the preview only shows the picture.
void App::on_preview_down(QPointF) {}
void App::on_preview_double(QPointF) {}
void App::on_preview_drag(QPointF) {}
void App::on_preview_up(QPointF) {}

}  // namespace lumeva
