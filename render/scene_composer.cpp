// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/scene_composer.h"

#include "model/display.h"
#include "model/errors.h"
#include "model/translate.h"
#include "render/layer_ops.h"
#include "render/picture_budget.h"
#include "render/render_object.h"
#include "render/text_layout.h"

#include <array>
#include <string>
#include <utility>

namespace lumeva {

// One object's part of a composition: what it added to each bound of the
// composition, and what came of it.
struct SceneComposer::Entry {
    LayoutObject record;  // as drawn; only when the composer keeps
    std::size_t text_bytes = 0;
    std::int64_t layer_pixels = 0;
    std::vector<PictureBudget::Charge> charges;
    std::optional<DrawnBox> box;   // when it drew a layer
    std::optional<Layer> layer;    // that layer, when kept
    int layer_x = 0, layer_y = 0;  // where it lands, relative to the box
    std::optional<ObjectProblem> problem;

    // Whether it used the bounds as other did: then the objects in front of it
    // meet the bounds as they did before.
    bool same_use(const Entry& other) const
    {
        return text_bytes == other.text_bytes && layer_pixels == other.layer_pixels && charges == other.charges;
    }
};

namespace {

// What the objects drawn so far used of the composition's bounds. The pictures
// of one composition count against one bound of decoded pixels.
struct Bounds {
    PictureBudget pictures;
    std::size_t text_bytes = 0;
    std::int64_t layer_pixels = 0;
};

// Logs the budget's charges into a log while it lives.
class ChargeLog {
public:
    ChargeLog(PictureBudget& budget, std::vector<PictureBudget::Charge>& log) : budget_(budget)
    {
        budget_.log_charges(&log);
    }
    ~ChargeLog() { budget_.log_charges(nullptr); }
    ChargeLog(const ChargeLog&) = delete;
    ChargeLog& operator=(const ChargeLog&) = delete;

private:
    PictureBudget& budget_;
};

void _add_layer_pixels(Bounds& bounds, std::int64_t pixels)
{
    bounds.layer_pixels += pixels;
    if (bounds.layer_pixels > MAX_SCENE_LAYER_PIXELS)
        throw LumevaError(fill_text(tr_text("Drawing", "Das Layout ist zu aufwendig zum Zeichnen: seine Objekte "
                                                       "ergeben zusammen mehr als %1 Megapixel"),
                                    {std::to_string(MAX_SCENE_LAYER_PIXELS / 1'000'000)}));
}

}  // namespace

SceneComposer::SceneComposer(bool keep) : keep_(keep) {}

SceneComposer::~SceneComposer() = default;

void SceneComposer::forget()
{
    entries_.clear();
    behind_.reset();
    behind_count_ = 0;
}

RgbImage SceneComposer::compose(const ObjectStore& store, DrawnBoxMap* boxes, std::vector<ObjectProblem>& problems)
{
    drawn_ = 0;
    if (auto picture = _compose(store, boxes, problems, keep_ && !entries_.empty())) return std::move(*picture);
    drawn_ = 0;
    return *_compose(store, boxes, problems, false);
}

std::optional<RgbImage> SceneComposer::_compose(const ObjectStore& store, DrawnBoxMap* boxes,
                                                std::vector<ObjectProblem>& problems, bool reuse)
{
    // Back to front.
    std::vector<const LayoutObject*> objects;
    const auto& order = store.object_order();
    objects.reserve(order.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (const LayoutObject* obj = store.get_object(*it)) objects.push_back(obj);

    std::vector<Entry> kept = reuse ? std::move(entries_) : std::vector<Entry>{};
    std::optional<RgbImage> behind = reuse ? std::move(behind_) : std::nullopt;
    const std::size_t behind_count = behind_count_;
    forget();

    // The first object that differs from the one drawn in its place last time.
    std::size_t first_changed = 0;
    while (first_changed < objects.size() && first_changed < kept.size() &&
           kept[first_changed].record == *objects[first_changed])
        ++first_changed;
    const bool from_behind = behind && behind_count <= first_changed;
    const std::size_t start = from_behind ? behind_count : 0;
    RgbImage picture = from_behind ? *behind : RgbImage(DISPLAY_W, DISPLAY_H, 255);
    std::optional<RgbImage> new_behind;
    std::size_t new_behind_count = 0;

    Bounds bounds;
    std::array<int, 5> of_kind{};  // records of each kind so far, for their names
    std::int64_t kept_pixels = 0;
    // Whether every object so far used the bounds as the kept one in its place.
    bool same_bounds = true;
    std::vector<Entry> made(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const LayoutObject& obj = *objects[i];
        const int number = ++of_kind[static_cast<std::size_t>(obj.type)];
        Entry& entry = made[i];
        if (keep_ && i == first_changed && i != start) {
            new_behind = picture;
            new_behind_count = i;
        }
        // An object drawn before from the same record and the same use of the
        // bounds behind it comes out the same.
        const bool same_record = i < kept.size() && (i < first_changed || kept[i].record == obj);
        const bool reusable =
            same_bounds && same_record && (i < start || kept[i].problem || !kept[i].box || kept[i].layer);
        if (reusable) {
            entry = std::move(kept[i]);
            try {
                for (const PictureBudget::Charge& c : entry.charges) bounds.pictures.charge(c.key, c.pixels);
            } catch (const LumevaError&) {
                return std::nullopt;
            }
            bounds.text_bytes += entry.text_bytes;
            _add_layer_pixels(bounds, entry.layer_pixels);
            if (entry.layer) {
                if (i >= start)
                    composite_over(picture, *entry.layer, entry.box->x1 + entry.layer_x, entry.box->y1 + entry.layer_y);
                kept_pixels += entry.layer_pixels;
            }
            continue;
        }
        ++drawn_;
        std::optional<Rendered> rendered;
        try {
            const ChargeLog log(bounds.pictures, entry.charges);
            // A text beyond the texts' budget is not shaped at all.
            const std::size_t bytes = shaped_text_bytes(obj);
            if (bytes > MAX_LAYOUT_TEXT_BYTES - bounds.text_bytes)
                throw LumevaError(fill_text(tr_text("Drawing", "die Texte des Layouts haben zusammen mehr als %1 Byte"),
                                            {std::to_string(MAX_LAYOUT_TEXT_BYTES)}));
            bounds.text_bytes += bytes;
            entry.text_bytes = bytes;
            rendered = render_object(obj);
        } catch (const LumevaError& e) {
            // Reaching a budget may come of pictures counted twice by kept
            // objects and drawn ones: only a composition of everything says.
            if (reuse) return std::nullopt;
            const std::string name = object_name(obj.type, number);
            entry.problem = ObjectProblem{obj.id, name, object_problem_message(name, e), e.what()};
        }
        if (rendered) {
            entry.layer_pixels = std::int64_t(rendered->layer.width()) * rendered->layer.height();
            _add_layer_pixels(bounds, entry.layer_pixels);
            composite_over(picture, rendered->layer, rendered->box.x1 + rendered->layer_x,
                           rendered->box.y1 + rendered->layer_y);
            entry.box = rendered->box;
            entry.layer_x = rendered->layer_x;
            entry.layer_y = rendered->layer_y;
            if (keep_ && kept_pixels + entry.layer_pixels <= KEPT_LAYER_PIXELS) {
                kept_pixels += entry.layer_pixels;
                entry.layer = std::move(rendered->layer);
            }
        }
        if (keep_) entry.record = obj;
        same_bounds = same_bounds && i < kept.size() && entry.same_use(kept[i]);
    }

    DrawnBoxMap drawn;
    std::vector<ObjectProblem> found;
    for (std::size_t i = 0; i < made.size(); ++i) {
        if (made[i].box) drawn.add(objects[i]->id, *made[i].box);
        if (made[i].problem) found.push_back(*made[i].problem);
    }
    if (boxes) *boxes = std::move(drawn);
    problems = std::move(found);
    if (keep_) {
        entries_ = std::move(made);
        if (new_behind) {
            behind_ = std::move(new_behind);
            behind_count_ = new_behind_count;
        } else if (from_behind) {
            behind_ = std::move(behind);
            behind_count_ = behind_count;
        }
    }
    return picture;
}

}  // namespace lumeva
