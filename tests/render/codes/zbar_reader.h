// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <string>
#include <vector>

namespace lumeva::testing {

struct ZbarSymbol {
    std::string type;  // ZBar's name: "QR-Code", "CODE-128", "EAN-13", ...
    std::string data;  // QR data as raw bytes (binary mode, no re-encoding)
};

// Every symbol ZBar finds in the picture, with a white border added around it.
std::vector<ZbarSymbol> zbar_read(const RgbImage& picture);
// The layer over white, then read.
std::vector<ZbarSymbol> zbar_read(const Layer& layer);

}  // namespace lumeva::testing
