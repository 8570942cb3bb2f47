// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/barcode_renderer.h"
#include "render/rendered.h"

#include <cstdint>
#include <vector>

namespace lumeva {

// Where the symbol of a drawn code and its quiet zone fall on the display, turned
// as the code is turned: display pixels as y · DISPLAY_W + x.
struct CodeZones {
    std::vector<std::int32_t> quiet;
    std::vector<std::int32_t> symbol;
    // A pixel of the symbol or of its quiet zone lies outside the display.
    bool off_display = false;
};

// The zones of a barcode record drawn with whole-pixel modules (plan.module_px
// of 1 or more) into box: the bars over their height, and the quiet modules on
// either side of them.
CodeZones barcode_zones(const LayoutObject& obj, const BarcodePlan& plan, const DrawnBox& box);

// The zones of a qr record of modules × modules drawn with whole-pixel modules
// on both axes into box: the symbol, and the ring of quiet modules around it.
CodeZones qr_zones(const LayoutObject& obj, int modules, const DrawnBox& box);

}  // namespace lumeva
