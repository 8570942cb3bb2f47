// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/code_reader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumeva {

// How many times the check enlarges the tag picture (nearest) before decoding,
// as a camera sees the tag.
inline constexpr int READ_SCALE = 4;

// Tag pixels of an area, row by row, 1 for light.
struct TagArea {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> light;
    friend bool operator==(const TagArea&, const TagArea&) = default;
};

// True when the decoder reads content as a symbol of the kind from the area,
// each pixel enlarged to READ_SCALE × READ_SCALE. The result depends on nothing
// else, so the last ones are remembered: a check after an edit elsewhere, or
// after a move over an even background, decodes nothing again.
bool enlarged_area_reads(const TagArea& area, CodeKind kind, const std::string& content);

}  // namespace lumeva
