// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace lumeva {

// Tag bitmaps of the rows of a series, kept deflated from the check of a row
// until its tag is written: a tag's picture is mostly one colour and packs to a
// few hundred bytes, so a table of thousands of rows is drawn once and kept in
// a few megabytes. One thread at a time.
class PackedBitmaps {
public:
    // Keeps the row's bitmap (one that cannot be packed is not kept).
    void put(std::size_t row, const std::vector<std::uint8_t>& bitmap);
    // The row's bitmap as it was put; none when it is not kept: the caller draws it.
    std::optional<std::vector<std::uint8_t>> get(std::size_t row) const;
    void drop(std::size_t row) { packed_.erase(row); }
    // The packed bytes kept, in all.
    std::size_t bytes() const;

private:
    struct Packed {
        std::size_t size = 0;  // of the bitmap
        std::vector<std::uint8_t> data;
    };
    std::map<std::size_t, Packed> packed_;
};

}  // namespace lumeva
