// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene.h"

#include "model/display.h"
#include "model/errors.h"
#include "model/translate.h"
#include "render/layer_ops.h"
#include "render/picture_budget.h"
#include "render/render_object.h"
#include "render/text_layout.h"

#include <array>
#include <optional>
#include <string>

namespace lumeva {

void DrawnBoxMap::add(const std::string& id, const DrawnBox& box)
{
    index_.add(id, entries_.size());
    entries_.emplace_back(id, box);
}

const DrawnBox* DrawnBoxMap::find(const std::string& id) const
{
    const auto at = index_.find(id);
    return at ? &entries_[*at].second : nullptr;
}

RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems)
{
    RgbImage picture(DISPLAY_W, DISPLAY_H, 255);
    // The pictures of one composition count against one bound of decoded pixels.
    PictureBudget pictures;
    DrawnBoxMap drawn;
    std::vector<ObjectProblem> found;
    std::array<int, 5> of_kind{};  // records of each kind so far, for their names
    std::int64_t drawn_pixels = 0;
    std::size_t text_bytes = 0;  // of the texts drawn so far
    const auto& order = store.object_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const LayoutObject* obj = store.get_object(*it);
        if (!obj) continue;
        const int number = ++of_kind[static_cast<std::size_t>(obj->type)];
        std::optional<Rendered> rendered;
        try {
            // A text beyond the texts' budget is not shaped at all.
            const std::size_t bytes = shaped_text_bytes(*obj);
            if (bytes > MAX_LAYOUT_TEXT_BYTES - text_bytes)
                throw LumevaError(fill_text(tr_text("Drawing", "die Texte des Layouts haben zusammen mehr als %1 Byte"),
                                            {std::to_string(MAX_LAYOUT_TEXT_BYTES)}));
            text_bytes += bytes;
            rendered = render_object(*obj);
        } catch (const LumevaError& e) {
            const std::string name = object_name(obj->type, number);
            found.push_back({obj->id, name, object_problem_message(name, e), e.what()});
            continue;
        }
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
    problems = std::move(found);
    return picture;
}

RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes)
{
    std::vector<ObjectProblem> problems;
    DrawnBoxMap drawn;
    RgbImage picture = compose_scene(store, boxes ? &drawn : nullptr, problems);
    if (!problems.empty()) throw LumevaError(problems.front().message);
    if (boxes) *boxes = std::move(drawn);
    return picture;
}

void draw_problem_placeholders(RgbImage& picture, const ObjectStore& store, const std::vector<ObjectProblem>& problems,
                               DrawnBoxMap* boxes)
{
    for (const ObjectProblem& problem : problems) {
        const LayoutObject* obj = store.get_object(problem.id);
        if (!obj) continue;
        const DrawnBox box = placeholder_box(*obj);
        draw_object_placeholder(picture, *obj, box);
        if (boxes) boxes->add(obj->id, box);
    }
}

}  // namespace lumeva
