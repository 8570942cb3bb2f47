// The masks of the pictures that records hold, kept while the bytes live.
#include "render/picture_decoder.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <vector>

namespace lumeva {

namespace {

using Bytes = std::vector<std::uint8_t>;

struct _Entry {
    std::weak_ptr<const Bytes> key;
    const Bytes* address = nullptr;
    std::size_t hash = 0;
    std::shared_ptr<const PictureMask> mask;  // null: the bytes do not open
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

}  // namespace

std::shared_ptr<const PictureMask> cached_picture_mask(const ImageBytes& bytes)
{
    if (!bytes || bytes->empty()) return nullptr;
    {
        std::lock_guard lock(g_mutex);
        // Masks of bytes no record holds any more go at once.
        std::erase_if(g_entries, [](const _Entry& e) { return e.key.expired(); });
        for (const _Entry& e : g_entries)
            if (_same_buffer(e, bytes)) return e.mask;
    }

    // New bytes: equal bytes already decoded (a layout file holding one photo
    // several times) share that mask.
    const std::size_t hash = _content_hash(*bytes);
    {
        std::lock_guard lock(g_mutex);
        for (const _Entry& e : g_entries) {
            if (e.hash != hash) continue;
            const auto other = e.key.lock();
            if (other && other->size() == bytes->size() && std::memcmp(other->data(), bytes->data(), bytes->size()) == 0) {
                auto shared = e.mask;
                g_entries.push_back({bytes, bytes.get(), hash, shared});
                return shared;
            }
        }
    }
    auto mask = decode_picture_mask(bytes->data(), bytes->size());
    std::lock_guard lock(g_mutex);
    g_entries.push_back({bytes, bytes.get(), hash, mask});
    return mask;
}

}  // namespace lumeva
