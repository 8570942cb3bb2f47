// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/object_store.h"
#include "render/layer.h"
#include "render/object_problem.h"
#include "render/scene.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumeva {

// Composes a store as compose_scene does, and keeps what it drew for the next
// call: each object's record, its layer, what it used of the composition's
// bounds, and the picture of the objects behind the one that changed last. The
// next call draws again only the objects whose record differs, and the ones in
// front of them whose share of the bounds could have changed; everything behind
// the first changed object comes from the kept picture. A drag of one object
// over many costs the drawing of that object and the blending of those in front
// of it. The result is the one compose_scene gives, pixel for pixel, with the
// same boxes and problems.
// One composer is used by one thread at a time.
class SceneComposer {
public:
    // Layers kept for later calls, in all; objects beyond it are drawn again.
    static constexpr std::int64_t KEPT_LAYER_PIXELS = 4'000'000;

    // keep false: nothing is kept, every call draws everything.
    explicit SceneComposer(bool keep = true);
    ~SceneComposer();
    SceneComposer(const SceneComposer&) = delete;
    SceneComposer& operator=(const SceneComposer&) = delete;

    // As compose_scene(store, boxes, problems). After the refusal of a layout
    // too costly to draw nothing is kept.
    RgbImage compose(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems);
    // Drops what is kept: the next call draws everything.
    void forget();
    // How many objects the last call drew (the others came from what was kept).
    std::size_t drawn() const { return drawn_; }

private:
    struct Entry;
    // Nothing when reuse is on and the result might differ from a composition
    // of everything (a budget reached); the caller composes everything then.
    std::optional<RgbImage> _compose(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems,
                                     bool reuse);

    bool keep_;
    std::vector<Entry> entries_;     // back to front, as the last call drew them
    std::optional<RgbImage> behind_;  // the picture of entries_[0, behind_count_)
    std::size_t behind_count_ = 0;
    std::size_t drawn_ = 0;
};

}  // namespace lumeva
