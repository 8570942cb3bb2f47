// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene.h"

#include "model/display.h"
#include "model/errors.h"
#include "model/translate.h"
#include "render/render_object.h"
#include "render/scene_composer.h"

namespace lumeva {

// Keeps drawn boxes by id and offers one-shot composition through a SceneComposer that keeps
// nothing. Placeholders go onto a picture already composed, so they cover the objects and their
// boxes come after those in the map.
void DrawnBoxMap::add(const std::string& id, const DrawnBox& box)
{
    // Must precede the emplace: the size is still the position the new entry is about to take, 0
    // for the first.
    index_.add(id, entries_.size());
    entries_.emplace_back(id, box);
    boxes_.push_back(box);
}

const DrawnBox* DrawnBoxMap::find(const std::string& id) const
{
    const auto at = index_.find(id);
    // Points into the vector, so a later add may invalidate it.
    return at ? &boxes_[*at] : nullptr;
}

RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems)
{
    return SceneComposer(false).compose(store, boxes, problems);
}

RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes)
{
    std::vector<ObjectProblem> problems;
    // Collected apart, so that the caller's map stays as it was when the throw below happens.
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
