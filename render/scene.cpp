#include "render/scene.h"

#include "model/display.h"
#include "model/errors.h"
#include "model/translate.h"
#include "render/layer_ops.h"
#include "render/picture_budget.h"
#include "render/render_object.h"

#include <string>

namespace lumeva {

void DrawnBoxMap::add(const std::string& id, const DrawnBox& box)
{
    index_.emplace(id, entries_.size());
    entries_.emplace_back(id, box);
}

const DrawnBox* DrawnBoxMap::find(const std::string& id) const
{
    const auto it = index_.find(id);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes)
{
    RgbImage picture(DISPLAY_W, DISPLAY_H, 255);
    // The pictures of one composition count against one bound of decoded pixels.
    PictureBudget pictures;
    DrawnBoxMap drawn;
    std::int64_t drawn_pixels = 0;
    const auto& order = store.object_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const LayoutObject* obj = store.get_object(*it);
        if (!obj) continue;
        const auto rendered = render_object(*obj);
        if (!rendered) continue;
        drawn_pixels += std::int64_t(rendered->layer.width()) * rendered->layer.height();
        if (drawn_pixels > MAX_SCENE_LAYER_PIXELS)
            throw LumevaError(fill_text(tr_text("Drawing", "Das Layout ist zu aufwendig zum Zeichnen: seine Objekte "
                                                           "ergeben zusammen mehr als %1 Megapixel"),
                                        {std::to_string(MAX_SCENE_LAYER_PIXELS / 1'000'000)}));
        composite_over(picture, rendered->layer, rendered->box.x1, rendered->box.y1);
        drawn.add(obj->id, rendered->box);
    }
    if (boxes) *boxes = std::move(drawn);
    return picture;
}

}  // namespace lumeva
