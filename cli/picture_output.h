// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <string>

namespace lumeva::cli {

// The formats render writes.
enum class PictureFormat {
    png,  // the picture; with --tag the 1-bit PNG of what the tag shows
    pbm,  // what the tag shows, as a 1-bit netpbm bitmap
};

// The format for the output name: from format_option ("png" or "pbm") when
// given, else from the name's extension (case-insensitive); standard output
// ("-") is PNG. Raises UsageError for any other extension or format.
PictureFormat picture_format(const std::string& output, const std::string* format_option);

// The bytes of the picture in that format.
std::string picture_bytes(const RgbImage& picture, PictureFormat format, bool tag);

}  // namespace lumeva::cli
