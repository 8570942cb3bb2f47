// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/id_index.h"

#include "model/huge_pages.h"

namespace lumeva {

namespace {

// Maps ids to positions using two stores: ids that compact accepts become 32-bit keys in the
// open-addressed table slots_, all others go into the map others_. A slot holds the key plus one
// in its upper half and the position in its lower half, so key 0 at position 5 is 0x100000005 and
// differs from an empty slot, which is 0. Adding grows the table first to keep it at most half
// full, and erasing closes gaps, because a probe stops at the first empty slot.
std::uint64_t _key_bits(std::uint32_t key)
{
    return (static_cast<std::uint64_t>(key) + 1) << 32;
}

// Random ids are spread already; the multiply spreads ids that count up too.
std::size_t _hash(std::uint32_t key)
{
    return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 20);
}

}  // namespace

// "00000a1f" gives 2591. Upper-case digits are refused, so "00000A1F" remains a different id and
// is kept in others_.
std::optional<std::uint32_t> IdIndex::compact(std::string_view id)
{
    if (id.size() != 8) return std::nullopt;
    std::uint32_t v = 0;
    for (const char c : id) {
        std::uint32_t digit = 0;
        if (c >= '0' && c <= '9') digit = static_cast<std::uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') digit = static_cast<std::uint32_t>(c - 'a' + 10);
        else return std::nullopt;
        v = (v << 4) | digit;
    }
    return v;
}

// The table must not be empty and needs a free slot, or the search for an absent key would not
// end. Masking replaces a modulo because the sizes are powers of two, starting at 16.
std::size_t IdIndex::slot_of(std::uint32_t key) const
{
    // Linear probing: the key's slot, or the empty slot where it would go.
    const std::size_t mask = slots_.size() - 1;
    const std::uint64_t bits = _key_bits(key);
    for (std::size_t i = _hash(key) & mask;; i = (i + 1) & mask) {
        const std::uint64_t s = slots_[i];
        if (s == 0 || (s & ~0xFFFFFFFFull) == bits) return i;
    }
}

std::optional<std::size_t> IdIndex::find(std::string_view id) const
{
    if (const auto key = compact(id)) {
        if (slots_.empty()) return std::nullopt;
        const std::uint64_t s = slots_[slot_of(*key)];
        if (s == 0) return std::nullopt;
        return static_cast<std::size_t>(s & 0xFFFFFFFFull);
    }
    const auto it = others_.find(std::string(id));
    if (it == others_.end()) return std::nullopt;
    return it->second;
}

void IdIndex::grow()
{
    std::vector<std::uint64_t> old = std::move(slots_);
    // A large table is probed at random: on huge pages its probes stay within
    // the processor's page cache.
    slots_.reserve(old.empty() ? 16 : old.size() * 2);
    prefer_huge_pages(slots_.data(), slots_.capacity() * sizeof(std::uint64_t));
    slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
    // The mask has changed, so each entry is placed anew; its packed value stays the same.
    for (const std::uint64_t s : old) {
        if (s != 0) slots_[slot_of(static_cast<std::uint32_t>((s >> 32) - 1))] = s;
    }
}

void IdIndex::reserve(std::size_t count)
{
    // At most half full.
    while (slots_.size() < 2 * count) grow();
}

bool IdIndex::add(std::string_view id, std::size_t position)
{
    if (const auto key = compact(id)) {
        // Grows before the slot is looked up, since growing moves the entries and would leave the
        // reference dangling. With 16 slots the ninth key doubles the table.
        if (2 * (used_ + 1) > slots_.size()) grow();
        std::uint64_t& s = slots_[slot_of(*key)];
        if (s != 0) return false;
        s = _key_bits(*key) | static_cast<std::uint32_t>(position);
        ++used_;
        return true;
    }
    return others_.emplace(std::string(id), position).second;
}

void IdIndex::set(std::string_view id, std::size_t position)
{
    if (const auto key = compact(id)) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        std::uint64_t& s = slots_[slot_of(*key)];
        // Only a new key counts; an existing one just has its position replaced.
        if (s == 0) ++used_;
        s = _key_bits(*key) | static_cast<std::uint32_t>(position);
        return;
    }
    others_[std::string(id)] = position;
}

void IdIndex::erase(std::string_view id)
{
    const auto key = compact(id);
    if (!key) {
        others_.erase(std::string(id));
        return;
    }
    if (slots_.empty()) return;
    const std::size_t mask = slots_.size() - 1;
    std::size_t hole = slot_of(*key);
    if (slots_[hole] == 0) return;
    slots_[hole] = 0;
    --used_;
    // Moves back each later key of the run that could not be found past the hole.
    for (std::size_t i = (hole + 1) & mask; slots_[i] != 0; i = (i + 1) & mask) {
        const std::size_t home = _hash(static_cast<std::uint32_t>((slots_[i] >> 32) - 1)) & mask;
        // True when the key's home lies after the hole and up to i, going round the end of the
        // table; such a key is still found and stays. With 16 slots, hole 15 and i 1, home 0
        // stays, while home 14 moves into the hole.
        const bool between = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (between) continue;
        slots_[hole] = slots_[i];
        slots_[i] = 0;
        // The moved entry leaves a new hole, which the rest of the run is checked against.
        hole = i;
    }
}

void IdIndex::clear()
{
    slots_.clear();
    used_ = 0;
    others_.clear();
}

}  // namespace lumeva
