// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "model/id_index.h"
#include "model/object_store.h"
#include "render/layer.h"
#include "render/object_problem.h"
#include "render/rendered.h"

#include <string>
#include <utility>
#include <vector>

namespace lumeva {

// Object id → drawn box for every object that produced a layer, in composition
// order (back to front).
class DrawnBoxMap {
public:
    // A second box for an id already in the map is listed, but find keeps the first.
    void add(const std::string& id, const DrawnBox& box);
    const DrawnBox* find(const std::string& id) const;
    const std::vector<std::pair<std::string, DrawnBox>>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::string, DrawnBox>> entries_;
    std::vector<DrawnBox> boxes_;  // the entries' boxes alone, so a lookup touches little memory
    IdIndex index_;                // id → first entry
};

// One composition draws layers of at most this many pixels in all. Each layer is
// bounded by the layer limit, but a file of thousands of huge objects would still
// keep the renderer busy for minutes; such a layout is refused instead. Real
// layouts stay thousands of times below it (the display has 37,888 pixels).
inline constexpr std::int64_t MAX_SCENE_LAYER_PIXELS = 200'000'000;

// Composes the store onto white 296 × 128: the object order from its last id to
// its first, each layer blended source-over at its drawn box, clipped to the
// display. Records each drawn box when boxes is given. An object whose rasterizer
// fails (LumevaError) is left out and listed in problems, named and with its
// reason, and the other objects are drawn: the picture is what a tag would get.
// A picture beyond the composition's MAX_SCENE_PICTURE_PIXELS of decoded pixels
// is such an object, and so is a text that would take the texts drawn before it
// beyond MAX_LAYOUT_TEXT_BYTES. The refusal of a layout whose layers exceed
// MAX_SCENE_LAYER_PIXELS passes to the caller; *boxes and problems are then left
// as they were.
// Several threads may compose at once, each its own store (or one that no one
// changes meanwhile): the fonts, symbols and pictures kept between calls are
// guarded.
RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems);

// The same for a caller that takes no problems: the first object that fails to
// draw raises LumevaError with its problem's message.
RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes = nullptr);

// Marks each problem's object on a composed picture with the dashed frame of its
// box, over everything, and adds that box to boxes (when given) so the object
// can still be picked: the editor's preview shows what a tag would miss.
void draw_problem_placeholders(RgbImage& picture, const ObjectStore& store, const std::vector<ObjectProblem>& problems,
                               DrawnBoxMap* boxes);

}  // namespace lumeva
