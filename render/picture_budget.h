// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lumeva {

// Decoded picture pixels one composition may use in all. A single picture may
// have up to MAX_PICTURE_PIXELS (a 200-megapixel photo); this leaves room for a
// few ordinary pictures beside it, while a small file naming dozens of huge
// pictures is refused after a second or two instead of taking gigabytes.
inline constexpr std::int64_t MAX_SCENE_PICTURE_PIXELS = 250'000'000;

// What a picture is decoded into: the threshold mask and the grey picture are
// separate work and memory.
enum class PictureUse { Mask, Grey };

// One picture's decoded form: owner is what identifies the picture (its cache
// slot, which equal bytes share, or the bytes themselves).
struct PictureKey {
    const void* owner;
    PictureUse use;
    bool operator==(const PictureKey&) const = default;
};

// While a budget lives on a thread, every picture decoded or taken from the cache
// there counts its pixels against it, each picture and use once, whether it was
// decoded just now or long ago: the verdict depends on the layout alone. Budgets
// nest; the innermost counts.
class PictureBudget {
public:
    explicit PictureBudget(std::int64_t limit = MAX_SCENE_PICTURE_PIXELS);
    ~PictureBudget();
    PictureBudget(const PictureBudget&) = delete;
    PictureBudget& operator=(const PictureBudget&) = delete;

    // A picture as it was counted: charge(key, pixels) again counts the same.
    struct Charge {
        PictureKey key;
        std::int64_t pixels;
        bool operator==(const Charge&) const = default;
    };

    // Whether the picture is counted already.
    bool counts(const PictureKey& key) const;
    // Counts the picture with pixels, or with pixels more than it was counted
    // with before; raises LumevaError when the total goes beyond the limit.
    void charge(const PictureKey& key, std::int64_t pixels);
    // While log is set, every charge that counts something is appended to it, so
    // that the same charges can be made again on another budget.
    void log_charges(std::vector<Charge>* log) { log_ = log; }

private:
    struct Charged {
        PictureKey key;
        std::int64_t pixels;
    };
    Charged* find(const PictureKey& key);

    std::int64_t limit_;
    std::int64_t used_ = 0;
    std::vector<Charged> charged_;
    PictureBudget* outer_;
    std::vector<Charge>* log_ = nullptr;
};

// Counts the picture against the thread's budget, when there is one and the
// picture is not yet counted; pixels is asked for only then (it may read the
// picture's header and raise LumevaError).
void charge_picture_pixels(const PictureKey& key, const std::function<std::int64_t()>& pixels);

// Counts what a decoder actually made, when it is more than the header declared
// (a GIF frame beyond its declared screen).
void charge_decoded_pixels(const PictureKey& key, int width, int height);

}  // namespace lumeva
