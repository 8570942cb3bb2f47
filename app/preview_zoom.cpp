// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/preview_zoom.h"

#include "model/display.h"
#include "render/tag_bitmap.h"

#include <algorithm>
#include <cmath>

namespace lumeva {

// Converts between tag pixels and canvas points for one zoom factor and renders the 1-bit view at
// that scale. FIT takes its sizes and scales from the display constants, while other factors
// multiply directly. Since FIT is 0, code that divides by the factor must rule it out first.
double PreviewZoom::scale_x() const
{
    return factor == FIT ? SCALE_X : factor;
}

double PreviewZoom::scale_y() const
{
    return factor == FIT ? SCALE_Y : factor;
}

int PreviewZoom::width() const
{
    return factor == FIT ? PREVIEW_W : DISPLAY_W * factor;
}

int PreviewZoom::height() const
{
    return factor == FIT ? PREVIEW_H : DISPLAY_H * factor;
}

int PreviewZoom::to_display_x(double px) const
{
    if (factor == FIT) return preview_to_display_x(px);
    // floor() sends points left of the picture to negative pixels: -1 at factor 2 gives -0.5 and
    // so -1, where a plain cast would give 0. The clamp keeps the cast within int's range; the
    // result can still lie outside the tag.
    return static_cast<int>(std::floor(std::clamp(px / factor, -1e6, 1e6)));
}

int PreviewZoom::to_display_y(double py) const
{
    if (factor == FIT) return preview_to_display_y(py);
    return static_cast<int>(std::floor(std::clamp(py / factor, -1e6, 1e6)));
}

Point PreviewZoom::to_preview(Point display) const
{
    return {display.x * scale_x(), display.y * scale_y()};
}

SelectionGeometry PreviewZoom::on_canvas(SelectionGeometry g) const
{
    for (std::size_t i = 0; i < g.corners.size(); ++i) g.corners_preview[i] = to_preview(g.corners[i]);
    g.rotate_preview = to_preview(g.rotate);
    return g;
}

PreviewZoom PreviewZoom::larger() const
{
    const auto* at = std::find(STEPS.begin(), STEPS.end(), factor);
    // The steps ascend from FIT, so 0 is followed by 2. A factor not among them comes back
    // unchanged.
    if (at == STEPS.end() || at + 1 == STEPS.end()) return *this;
    return {*(at + 1)};
}

PreviewZoom PreviewZoom::smaller() const
{
    const auto* at = std::find(STEPS.begin(), STEPS.end(), factor);
    if (at == STEPS.end() || at == STEPS.begin()) return *this;
    return {*(at - 1)};
}

namespace {

constexpr QRgb GRID_ON_LIGHT = qRgb(0xD2, 0xD8, 0xDE);
constexpr QRgb GRID_ON_DARK = qRgb(0x48, 0x48, 0x48);

// The tag pixel a canvas row or column shows, for every canvas row or column.
std::vector<int> _source_of(int canvas_len, int display_len)
{
    std::vector<int> src(static_cast<std::size_t>(canvas_len));
    // Integer division rounds down: with 592 canvas columns for 296 tag pixels, columns 4 and 5
    // both give 2. At 380 columns the last, 379, gives 295.
    for (int i = 0; i < canvas_len; ++i)
        src[static_cast<std::size_t>(i)] = std::min(display_len - 1, i * display_len / canvas_len);
    return src;
}

}  // namespace

QImage tag_view_picture(const RgbImage& composed, PreviewZoom zoom)
{
    const int w = zoom.width();
    const int h = zoom.height();
    QImage out(w, h, QImage::Format_RGB32);
    // An empty picture would give source index -1 below.
    if (composed.width <= 0 || composed.height <= 0) {
        out.fill(Qt::white);
        return out;
    }
    const std::vector<int> sx = _source_of(w, composed.width);
    const std::vector<int> sy = _source_of(h, composed.height);
    const bool grid = zoom.factor >= PreviewZoom::GRID_FROM;
    std::vector<std::uint8_t> light(static_cast<std::size_t>(composed.width));
    // Points into out's own rows, which stay in place while the loop runs.
    const QRgb* previous = nullptr;
    int previous_source = -1;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const int ty = sy[static_cast<std::size_t>(y)];
        // Testing grid first keeps the remainder from dividing by zero at FIT. At factor 4, rows 0
        // and 4 are grid rows, row 1 is worked out, and rows 2 and 3 copy it.
        const bool grid_row = grid && y % zoom.factor == 0;
        // The rows of one tag row repeat the one above, but for the grid's own row.
        if (previous && ty == previous_source && !grid_row) {
            std::copy(previous, previous + w, line);
            continue;
        }
        for (int x = 0; x < composed.width; ++x) {
            const std::uint8_t* p = composed.pixel(x, ty);
            light[static_cast<std::size_t>(x)] = tag_pixel_light(p[0], p[1], p[2]);
        }
        for (int x = 0; x < w; ++x) {
            const bool on = light[static_cast<std::size_t>(sx[static_cast<std::size_t>(x)])];
            if (grid_row || (grid && x % zoom.factor == 0))
                line[x] = on ? GRID_ON_LIGHT : GRID_ON_DARK;
            else
                line[x] = on ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
        // A grid row holds only grid colours, so it must not become the row that others copy.
        if (!grid_row) {
            previous = line;
            previous_source = ty;
        }
    }
    return out;
}

}  // namespace lumeva
