// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/rendered.h"
#include "render/selection_geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// What a press on the preview started: a move, resize or turn of the selected
// object (or of the group of several selected), or a rubber band on empty canvas.
enum class DragMode { move, resize, rotate, band };

// The state of one mouse drag on the preview, from the press to the release.
struct DragState {
    std::optional<DragMode> mode;        // none between drags
    std::optional<std::string> object;   // the object a move drags
    std::optional<Handle> handle;        // the handle a resize or turn drags
    std::optional<DrawnBox> start_box;   // the dragged object's drawn box at the press
    std::optional<LayoutObject> start;   // the dragged object as it was at the press
    int grab_dx = 0;                     // where in its box a move took hold
    int grab_dy = 0;
    // A drag of several selected objects: each as it was at the press, and
    // their group's box then.
    std::vector<LayoutObject> group_start;
    std::optional<DrawnBox> group_box;
    // A rubber band: where it started (canvas coordinates), whether it adds to
    // the selection of the press (Shift or Ctrl held) and that selection.
    double band_x = 0;
    double band_y = 0;
    bool band_adds = false;
    std::vector<std::string> band_base;
    bool band_shown = false;   // the pointer went far enough to draw it
    // A plain press on one of several selected objects selects it alone if the
    // pointer is released without moving.
    std::optional<std::string> alone_on_release;
    bool moved = false;
};

}  // namespace lumeva
