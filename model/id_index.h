// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumeva {

// Object id → position, for the store and the drawn boxes. The ids the editor
// makes (8 lower-case hex digits) are kept as the 32-bit numbers they spell in
// one flat table, so that a lookup among a million of them is a hash of a number
// and a probe or two in contiguous memory; any other id string goes to a map of
// its own. Positions are below 2^32.
class IdIndex {
public:
    std::optional<std::size_t> find(std::string_view id) const;
    bool contains(std::string_view id) const { return find(id).has_value(); }
    // Adds the id at position, or moves it there when it is present already.
    void set(std::string_view id, std::size_t position);
    // Adds the id at position unless it is present; returns whether it was added.
    bool add(std::string_view id, std::size_t position);
    void erase(std::string_view id);
    void clear();
    void reserve(std::size_t count);
    std::size_t size() const { return used_ + others_.size(); }

    // The number an editor id spells, or none for any other string.
    static std::optional<std::uint32_t> compact(std::string_view id);

private:
    // A slot holds key + 1 in its high half (0: empty) and the position in its low half.
    std::size_t slot_of(std::uint32_t key) const;
    void grow();

    std::vector<std::uint64_t> slots_;
    std::size_t used_ = 0;
    std::unordered_map<std::string, std::size_t> others_;
};

}  // namespace lumeva
