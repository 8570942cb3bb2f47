// The masks and grey pictures of the pictures that records hold, kept while the
// bytes live.
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace lumeva {

namespace {

using Bytes = std::vector<std::uint8_t>;

struct _Shaded {
    PicturePlacement placement;
    Dither mode;
    int threshold;
    std::shared_ptr<const PictureMask> mask;
};

// What is known of one picture; equal bytes share it. Each part is worked out
// when first asked for, under the slot's own lock, so one picture is decoded
// once while other pictures go ahead.
struct _Slot {
    std::mutex mutex;
    bool has_mask = false;
    std::shared_ptr<const PictureMask> mask;  // null: the bytes do not open
    bool has_grey = false;
    std::shared_ptr<const PictureGrey> grey;
    std::vector<_Shaded> shaded;  // the most recent last
};

// A picture drawn in a few places at once (copies of one photo) keeps each.
constexpr std::size_t MAX_SHADED_PER_PICTURE = 4;

struct _Entry {
    std::weak_ptr<const Bytes> key;
    const Bytes* address = nullptr;
    std::size_t hash = 0;
    std::shared_ptr<_Slot> slot;
};

std::size_t _content_hash(const Bytes& bytes)
{
    return std::hash<std::string_view>{}(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

bool _same_buffer(const _Entry& e, const ImageBytes& bytes)
{
    // A live weak pointer means the address still belongs to those very bytes.
    return e.address == bytes.get() && !e.key.owner_before(bytes) && !bytes.owner_before(e.key);
}

// One entry per live buffer; there are as many as pictures in the layout and
// its undo history, so a linear walk costs less than the hashing would.
std::mutex g_mutex;
std::vector<_Entry> g_entries;

std::shared_ptr<_Slot> _slot_of(const ImageBytes& bytes)
{
    {
        std::lock_guard lock(g_mutex);
        // Entries of bytes no record holds any more go at once.
        std::erase_if(g_entries, [](const _Entry& e) { return e.key.expired(); });
        for (const _Entry& e : g_entries)
            if (_same_buffer(e, bytes)) return e.slot;
    }

    // New bytes: equal bytes already known (a layout file holding one photo
    // several times) share that slot.
    const std::size_t hash = _content_hash(*bytes);
    std::lock_guard lock(g_mutex);
    for (const _Entry& e : g_entries) {
        if (_same_buffer(e, bytes)) return e.slot;
        if (e.hash != hash) continue;
        const auto other = e.key.lock();
        if (other && other->size() == bytes->size() && std::memcmp(other->data(), bytes->data(), bytes->size()) == 0) {
            auto shared = e.slot;  // the push may move the entries
            g_entries.push_back({bytes, bytes.get(), hash, shared});
            return shared;
        }
    }
    auto slot = std::make_shared<_Slot>();
    g_entries.push_back({bytes, bytes.get(), hash, slot});
    return slot;
}

}  // namespace

std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes)
{
    if (!bytes || bytes->empty()) return nullptr;
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    if (!slot->has_mask) {
        slot->mask = decode_picture_mask(bytes->data(), bytes->size());
        slot->has_mask = true;
    }
    return slot->mask;
}

std::shared_ptr<const PictureGrey> cached_picture_grey(const ImageBytes& bytes)
{
    if (!bytes || bytes->empty()) return nullptr;
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    if (!slot->has_grey) {
        slot->grey = decode_picture_grey(bytes->data(), bytes->size());
        slot->has_grey = true;
    }
    return slot->grey;
}

std::shared_ptr<const PictureMask> cached_shaded_mask(const ImageBytes& bytes, const PictureGrey& picture,
                                                      const PicturePlacement& placement, Dither mode, int threshold)
{
    if (!bytes || bytes->empty()) return shade_picture(picture, placement, mode, threshold);
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    auto& list = slot->shaded;
    const auto found = std::find_if(list.begin(), list.end(), [&](const _Shaded& s) {
        return s.placement == placement && s.mode == mode && s.threshold == threshold;
    });
    if (found != list.end()) {
        std::rotate(found, found + 1, list.end());
        return list.back().mask;
    }
    if (list.size() >= MAX_SHADED_PER_PICTURE) list.erase(list.begin());
    list.push_back({placement, mode, threshold, shade_picture(picture, placement, mode, threshold)});
    return list.back().mask;
}

}  // namespace lumeva
