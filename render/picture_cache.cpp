// SPDX-License-Identifier: GPL-3.0-or-later
// The masks and grey pictures of the pictures that records hold, kept while the
// bytes live.
#include "render/picture_decoder.h"
#include "render/shaded_picture.h"

#include "model/errors.h"
#include "render/layer_ops.h"
#include "render/picture_budget.h"

#include <algorithm>
#include <atomic>
#include <string>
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
    std::shared_ptr<const PictureMask> mask;
    std::string mask_error;  // why the bytes do not decode into a mask, when mask is null
    bool has_grey = false;
    std::shared_ptr<const PictureGrey> grey;
    std::string grey_error;
    std::int64_t declared_pixels = -1;  // from the header, once read
    std::vector<_Shaded> shaded;  // the most recent last
    std::vector<std::shared_ptr<const PictureMask>> sized;  // the mask at drawn sizes, the most recent last
    // Of mask, grey and shaded masks, as counted in g_decoded_bytes; read by other
    // threads' trimming without the lock.
    std::atomic<std::int64_t> decoded_bytes{0};
    std::atomic<std::uint64_t> last_use{0};

    ~_Slot();
};

// Decoded bytes held by all slots, and the most they may hold: beyond it the
// pictures used longest ago (say, only in the undo history) are let go and
// decoded again when next asked for, which gives the same pixels.
std::atomic<std::int64_t> g_decoded_bytes{0};
std::atomic<std::int64_t> g_memory_limit{std::int64_t(1) << 30};
std::atomic<std::uint64_t> g_clock{0};

_Slot::~_Slot() { g_decoded_bytes -= decoded_bytes; }

void _count(_Slot& slot, std::int64_t bytes)
{
    slot.decoded_bytes += bytes;
    g_decoded_bytes += bytes;
}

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

// Counts the slot's picture against the composition's budget before it is
// decoded: the size comes from what is decoded already, else from the header.
void _charge(_Slot& slot, const Bytes& bytes, PictureUse use, const std::string& known_error)
{
    charge_picture_pixels({&slot, use}, [&]() -> std::int64_t {
        if (slot.mask) return std::int64_t(slot.mask->width) * slot.mask->height;
        if (slot.grey) return std::int64_t(slot.grey->width) * slot.grey->height;
        if (!known_error.empty()) return 0;  // nothing is decoded: the failure is known
        if (slot.declared_pixels < 0) {
            try {
                const PictureSize s = picture_pixel_size(bytes.data(), bytes.size());
                slot.declared_pixels = std::int64_t(s.width) * s.height;
            } catch (const LumevaError&) {
                slot.declared_pixels = 0;  // the decoder gives the reason and remembers it
            }
        }
        return slot.declared_pixels;
    });
}

std::int64_t _size_of(const PictureMask& m) { return static_cast<std::int64_t>(m.dark.size()); }
std::int64_t _size_of(const PictureGrey& g) { return static_cast<std::int64_t>(g.grey.size() + g.transparent.size()); }

// Lets go of the decoded pictures of other slots, those used longest ago first,
// until the cache is within its limit. Slots busy on another thread are skipped
// (never waited for: the caller holds its own slot's lock).
void _trim(const _Slot& keep)
{
    if (g_decoded_bytes <= g_memory_limit) return;
    std::vector<std::shared_ptr<_Slot>> slots;
    {
        std::lock_guard lock(g_mutex);
        for (const _Entry& e : g_entries)
            if (e.slot.get() != &keep && e.slot->decoded_bytes > 0 &&
                std::find(slots.begin(), slots.end(), e.slot) == slots.end())
                slots.push_back(e.slot);
    }
    std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a->last_use < b->last_use; });
    for (const auto& slot : slots) {
        if (g_decoded_bytes <= g_memory_limit) break;
        std::unique_lock lock(slot->mutex, std::try_to_lock);
        if (!lock.owns_lock()) continue;
        slot->mask.reset();
        slot->has_mask = !slot->mask_error.empty();
        slot->grey.reset();
        slot->has_grey = !slot->grey_error.empty();
        slot->shaded.clear();
        slot->sized.clear();
        _count(*slot, -slot->decoded_bytes);
    }
}

// Decodes once; a LumevaError is remembered and raised again on every later call,
// so a broken picture is not read again on each redraw.
template <typename T, typename Decode>
std::shared_ptr<const T> _decoded(_Slot& slot, bool& has, std::shared_ptr<const T>& value, std::string& error,
                                  Decode decode)
{
    slot.last_use = ++g_clock;
    if (!has) {
        try {
            value = decode();
        } catch (const LumevaError& e) {
            error = e.what();
        }
        has = true;
        if (value) {
            _count(slot, _size_of(*value));
            _trim(slot);
        }
    }
    if (!value) throw LumevaError(error);
    return value;
}

}  // namespace

std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes)
{
    if (!bytes) return decode_picture_mask(nullptr, 0);
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    _charge(*slot, *bytes, PictureUse::Mask, slot->mask_error);
    auto mask = _decoded(*slot, slot->has_mask, slot->mask, slot->mask_error,
                         [&] { return decode_picture_mask_uncounted(bytes->data(), bytes->size()); });
    charge_decoded_pixels({slot.get(), PictureUse::Mask}, mask->width, mask->height);
    return mask;
}

std::shared_ptr<const PictureGrey> cached_picture_grey(const ImageBytes& bytes)
{
    if (!bytes) return decode_picture_grey(nullptr, 0);
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    _charge(*slot, *bytes, PictureUse::Grey, slot->grey_error);
    auto grey = _decoded(*slot, slot->has_grey, slot->grey, slot->grey_error,
                         [&] { return decode_picture_grey_uncounted(bytes->data(), bytes->size()); });
    charge_decoded_pixels({slot.get(), PictureUse::Grey}, grey->width, grey->height);
    return grey;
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
    slot->last_use = ++g_clock;
    if (found != list.end()) {
        std::rotate(found, found + 1, list.end());
        return list.back().mask;
    }
    if (list.size() >= MAX_SHADED_PER_PICTURE) {
        _count(*slot, -_size_of(*list.front().mask));
        list.erase(list.begin());
    }
    auto mask = shade_picture(picture, placement, mode, threshold);
    _count(*slot, _size_of(*mask));
    list.push_back({placement, mode, threshold, mask});
    _trim(*slot);
    return mask;
}

std::shared_ptr<const PictureMask> cached_sized_mask(const ImageBytes& bytes, int width, int height)
{
    auto picture = cached_picture_mask(bytes);
    if (width == picture->width && height == picture->height) return picture;
    const auto slot = _slot_of(bytes);
    std::lock_guard lock(slot->mutex);
    auto& list = slot->sized;
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& m) {
        return m->width == width && m->height == height;
    });
    slot->last_use = ++g_clock;
    if (found != list.end()) {
        std::rotate(found, found + 1, list.end());
        return list.back();
    }
    if (list.size() >= MAX_SHADED_PER_PICTURE) {
        _count(*slot, -_size_of(*list.front()));
        list.erase(list.begin());
    }
    auto out = std::make_shared<PictureMask>();
    out->width = width;
    out->height = height;
    out->dark = resize_nearest_unzeroed(picture->dark, picture->width, picture->height, width, height);
    _count(*slot, _size_of(*out));
    list.push_back(out);
    _trim(*slot);
    return out;
}

void set_picture_cache_memory_limit(std::int64_t bytes) { g_memory_limit = bytes; }

}  // namespace lumeva
