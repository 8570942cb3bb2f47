// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/code_zones.h"

#include "model/display.h"
#include "render/layer_ops.h"
#include "render/qr_renderer.h"

namespace lumeva {

namespace {

// Marks of the unturned mask; the turn samples nearest, so they stay exact.
constexpr std::uint8_t QUIET_MARK = 1;
constexpr std::uint8_t SYMBOL_MARK = 2;

// Fills a half-open rectangle, clipped to the mask, because a quiet zone may reach past the
// layer's edge; the clipped part appears in no zone. A later mark replaces an earlier one.
void _mark(Layer& mask, int x1, int y1, int x2, int y2, std::uint8_t mark)
{
    for (int y = std::max(y1, 0); y < std::min(y2, mask.height()); ++y) {
        Rgba* row = mask.row(y);
        for (int x = std::max(x1, 0); x < std::min(x2, mask.width()); ++x) row[x] = Rgba{mark, 0, 0, 255};
    }
}

// The mask turned as the rasterizer turns the code, its marks placed at box.
CodeZones _zones_of(const LayoutObject& obj, Layer mask, const DrawnBox& box)
{
    const double rotation = obj.rotation.value_or(0.0);
    if (rotation != 0.0) mask = rotate_layer(mask, rotation, CLEAR_BLACK);
    CodeZones zones;
    for (int y = 0; y < mask.height(); ++y) {
        const Rgba* row = mask.row(y);
        const int ty = box.y1 + y;
        for (int x = 0; x < mask.width(); ++x) {
            // Clear pixels, such as the corners a turn adds, belong to neither zone.
            if (row[x].a == 0) continue;
            const int tx = box.x1 + x;
            // Pixels outside only set the flag, so every stored index is valid for a display-sized
            // array.
            if (tx < 0 || ty < 0 || tx >= DISPLAY_W || ty >= DISPLAY_H) {
                zones.off_display = true;
                continue;
            }
            auto& into = row[x].r == QUIET_MARK ? zones.quiet : zones.symbol;
            into.push_back(static_cast<std::int32_t>(ty * DISPLAY_W + tx));
        }
    }
    return zones;
}

}  // namespace

CodeZones barcode_zones(const LayoutObject& obj, const BarcodePlan& plan, const DrawnBox& box)
{
    const BarcodeRows rows = barcode_rows(obj);
    const int n = static_cast<int>(plan.symbol->modules.size());
    const int m = plan.module_px;
    const int quiet = barcode_quiet_modules(plan.symbology) * m;
    const int left = plan.left;
    // One past the last bar pixel: 95 modules of 2 px from left 20 end at 210.
    const int right = left + n * m;
    Layer mask(plan.width, rows.height, CLEAR_BLACK);
    // Only the bar height is marked, so the rest of the layer's height counts as neither quiet
    // zone nor symbol.
    _mark(mask, left - quiet, 0, left, rows.bar_height, QUIET_MARK);
    _mark(mask, left, 0, right, rows.bar_height, SYMBOL_MARK);
    _mark(mask, right, 0, right + quiet, rows.bar_height, QUIET_MARK);
    return _zones_of(obj, std::move(mask), box);
}

CodeZones qr_zones(const LayoutObject& obj, int modules, const DrawnBox& box)
{
    int w = 0, h = 0;
    qr_layer_size(obj, modules, w, h);
    const int mx = qr_whole_module_px(modules, w);
    const int my = qr_whole_module_px(modules, h);
    // Centres the symbol; integer division leaves an odd spare pixel on the right or bottom. For
    // 21 modules of 3 px in a width of 90, left is (90 - 63) / 2 = 13, with 14 px remaining on the
    // right.
    const int left = (w - modules * mx) / 2;
    const int top = (h - modules * my) / 2;
    const int qx = QR_QUIET_MODULES * mx;
    const int qy = QR_QUIET_MODULES * my;
    Layer mask(w, h, CLEAR_BLACK);
    // The full square comes first and the symbol then overwrites its middle, leaving the ring. In
    // the reverse order no symbol pixel would remain, and the check would report the code as cut
    // off.
    _mark(mask, left - qx, top - qy, left + modules * mx + qx, top + modules * my + qy, QUIET_MARK);
    _mark(mask, left, top, left + modules * mx, top + modules * my, SYMBOL_MARK);
    return _zones_of(obj, std::move(mask), box);
}

}  // namespace lumeva
