/*
 * Takes snapshots of a store that share their picture texts, rebuilds a store from one and
 * compares one with the live store. Both keep and changes first move the base64 texts out of the
 * live store, work on the light records, and rely on the guard's destructor to move the texts
 * back. The texts in a state are shared pointers, while texts_ holds weak ones, so a text is freed
 * once its last holder is gone.
 */
#include "edit/kept_state.h"

#include <algorithm>
#include <optional>

namespace lumeva {

namespace {

// Moves the base64 texts of the pictures out of a store and back in again
// (also when what runs in between throws), so that a copy or a comparison
// in between does not touch them.
class TextsTakenOut {
public:
    explicit TextsTakenOut(ObjectStore& store) : store_(store)
    {
        try {
            for (const std::string& id : store.object_order()) {
                LayoutObject* o = store.get_object(id);
                // A text without image bytes stays in its record and is copied and compared with
                // it.
                if (!o || !o->image_bytes || !o->image_base64) continue;
                // The empty entry goes in first: if emplace_back throws, the text is still in its
                // record.
                taken_.emplace_back(o->id, std::string());
                taken_.back().second.swap(*o->image_base64);
                o->image_base64.reset();
            }
        } catch (...) {
            // The destructor does not run when a constructor throws, so the texts taken so far go
            // back here.
            put_back();
            throw;
        }
    }
    ~TextsTakenOut() { put_back(); }
    TextsTakenOut(const TextsTakenOut&) = delete;
    TextsTakenOut& operator=(const TextsTakenOut&) = delete;

    const std::vector<std::pair<std::string, std::string>>& taken() const { return taken_; }

private:
    void put_back()
    {
        // Every id taken must still name a record here, so nothing may remove records while the
        // texts are out.
        for (auto& [id, text] : taken_) store_.get_object(id)->image_base64 = std::move(text);
        taken_.clear();
    }

    ObjectStore& store_;
    std::vector<std::pair<std::string, std::string>> taken_;
};

}  // namespace

std::shared_ptr<const std::string> StateKeeper::_shared_text(const void* picture, const std::string& text)
{
    std::weak_ptr<const std::string>& slot = texts_[picture];
    // The address alone does not identify a picture, as freed memory can be reused, so the text is
    // compared too.
    if (auto held = slot.lock(); held && *held == text) return held;
    auto fresh = std::make_shared<const std::string>(text);
    // Set before the sweep below, so that the new entry is not erased as expired.
    slot = fresh;
    // Pictures no state holds any more are forgotten.
    std::erase_if(texts_, [](const auto& entry) { return entry.second.expired(); });
    return fresh;
}

KeptState StateKeeper::keep(ObjectStore& live)
{
    KeptState state;
    {
        TextsTakenOut out(live);
        state.store = live;
        for (const auto& [id, text] : out.taken())
            state.picture_texts.emplace_back(id, _shared_text(live.get_object(id)->image_bytes.get(), text));
    }
    return state;
}

ObjectStore StateKeeper::restore(const KeptState& state) const
{
    ObjectStore store = state.store;
    for (const auto& [id, text] : state.picture_texts) store.get_object(id)->image_base64 = *text;
    return store;
}

ChangeReport StateKeeper::changes(const KeptState& before, ObjectStore& live) const
{
    TextsTakenOut out(live);
    ChangeReport report = compare_stores(before.store, live);
    const auto text_of = [&](const std::string& id) -> const std::string* {
        for (const auto& [kept_id, text] : before.picture_texts)
            if (kept_id == id) return text.get();
        return nullptr;
    };
    for (const auto& [id, text] : out.taken()) {
        // compare_stores saw no texts, so they are compared here, and an id it already reported is
        // not added twice.
        if (std::find(report.objects.begin(), report.objects.end(), id) != report.objects.end()) continue;
        const std::string* old_text = text_of(id);
        if (!old_text || *old_text != text) report.objects.push_back(id);
    }
    // A picture that lost its text.
    for (const auto& [id, text] : before.picture_texts) {
        const bool kept = std::any_of(out.taken().begin(), out.taken().end(),
                                      [&](const auto& taken) { return taken.first == id; });
        // A record that is gone from the live store is not added here, only one that is still
        // there without its text.
        if (!kept && live.get_object(id) &&
            std::find(report.objects.begin(), report.objects.end(), id) == report.objects.end())
            report.objects.push_back(id);
    }
    return report;
}

}  // namespace lumeva
