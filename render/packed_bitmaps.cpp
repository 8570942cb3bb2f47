// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/packed_bitmaps.h"

#include <zlib.h>


namespace lumeva {

void PackedBitmaps::put(std::size_t row, const std::vector<std::uint8_t>& bitmap)
{
    Packed packed;
    packed.size = bitmap.size();
    // compressBound gives the largest size the deflated data can have, so compress2 cannot fail
    // for want of room; it then sets size to the bytes really written.
    uLongf size = compressBound(static_cast<uLong>(bitmap.size()));
    packed.data.resize(size);
    // A row that cannot be packed is not kept; it is drawn again when needed.
    if (compress2(packed.data.data(), &size, bitmap.data(), static_cast<uLong>(bitmap.size()), Z_BEST_SPEED) != Z_OK) {
        // An older bitmap of the same row must go too, or get would return it as the current one.
        packed_.erase(row);
        return;
    }
    packed.data.resize(size);
    // Without this the vector could keep its worst-case capacity, about the size of the bitmap
    // itself.
    packed.data.shrink_to_fit();
    packed_[row] = std::move(packed);
}

std::optional<std::vector<std::uint8_t>> PackedBitmaps::get(std::size_t row) const
{
    const auto it = packed_.find(row);
    if (it == packed_.end()) return std::nullopt;
    std::vector<std::uint8_t> bitmap(it->second.size);
    // size goes in as the room available and comes out as the bytes written; a shorter result
    // counts as not kept.
    uLongf size = static_cast<uLongf>(bitmap.size());
    if (uncompress(bitmap.data(), &size, it->second.data.data(), static_cast<uLong>(it->second.data.size())) != Z_OK ||
        size != bitmap.size())
        return std::nullopt;
    return bitmap;
}

std::size_t PackedBitmaps::bytes() const
{
    std::size_t total = 0;
    for (const auto& [row, packed] : packed_) total += packed.data.size();
    return total;
}

}  // namespace lumeva
