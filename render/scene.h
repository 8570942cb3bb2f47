#pragma once

#include <cstdint>

#include "model/object_store.h"
#include "render/layer.h"
#include "render/rendered.h"

#include <string>
#include <unordered_map>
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
    std::unordered_map<std::string, std::size_t> index_;  // id → first entry
};

// One composition draws layers of at most this many pixels in all. Each layer is
// bounded by the layer limit, but a file of thousands of huge objects would still
// keep the renderer busy for minutes; such a layout is refused instead. Real
// layouts stay thousands of times below it (the display has 37,888 pixels).
inline constexpr std::int64_t MAX_SCENE_LAYER_PIXELS = 200'000'000;

// Composes the store onto white 296 × 128: the object order from its last id to
// its first, each layer blended source-over at its drawn box, clipped to the
// display. Records each drawn box when boxes is given. A rasterizer failure
// (LumevaError) passes to the caller, and so does the refusal of a layout whose
// layers exceed MAX_SCENE_LAYER_PIXELS or whose pictures decode into more than
// MAX_SCENE_PICTURE_PIXELS; *boxes is then left as it was.
// Several threads may compose at once, each its own store (or one that no one
// changes meanwhile): the fonts, symbols and pictures kept between calls are
// guarded.
RgbImage compose_scene(const ObjectStore& store, DrawnBoxMap* boxes = nullptr);

}  // namespace lumeva
