// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/picture_budget.h"

#include "model/errors.h"
#include "model/translate.h"

#include <algorithm>
#include <string>

namespace lumeva {

namespace {

thread_local PictureBudget* t_budget = nullptr;

}  // namespace

// Each budget remembers the one it covers, forming a stack through outer_. Budgets must therefore
// end in reverse order and on the thread that made them.
PictureBudget::PictureBudget(std::int64_t limit) : limit_(limit), outer_(t_budget) { t_budget = this; }

PictureBudget::~PictureBudget() { t_budget = outer_; }

PictureBudget::Charged* PictureBudget::find(const PictureKey& key)
{
    const auto it = std::find_if(charged_.begin(), charged_.end(), [&](const Charged& c) { return c.key == key; });
    return it == charged_.end() ? nullptr : &*it;
}

bool PictureBudget::counts(const PictureKey& key) const { return const_cast<PictureBudget*>(this)->find(key); }

void PictureBudget::charge(const PictureKey& key, std::int64_t pixels)
{
    Charged* known = find(key);
    // Only the growth counts: a picture charged with 12 million pixels and then 15 million adds 3
    // million, and a smaller figure changes nothing.
    const std::int64_t more = known ? pixels - known->pixels : pixels;
    if (more <= 0) return;
    // The check comes before any change, so a refused charge leaves total, list and log as they
    // were. A total equal to the limit still passes.
    if (used_ + more > limit_)
        throw LumevaError(fill_text(tr_text("Drawing", "die Bilder des Layouts haben zusammen mehr als %1 Megapixel"),
                                    {std::to_string(limit_ / 1'000'000)}));
    used_ += more;
    if (known) known->pixels = pixels;
    else charged_.push_back({key, pixels});
    // The log takes the picture's full pixels, not the growth, since charge works out the
    // difference itself when the entries are replayed.
    if (log_) log_->push_back({key, pixels});
}

void charge_picture_pixels(const PictureKey& key, const std::function<std::int64_t()>& pixels)
{
    if (!t_budget || t_budget->counts(key)) return;
    t_budget->charge(key, pixels());
}

void charge_decoded_pixels(const PictureKey& key, int width, int height)
{
    if (t_budget) t_budget->charge(key, std::int64_t(width) * height);
}

}  // namespace lumeva
