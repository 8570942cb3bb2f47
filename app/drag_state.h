// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_object.h"
#include "render/rendered.h"
#include "render/selection_geometry.h"

#include <optional>
#include <string>

namespace lumeva {

// What a press on the preview started.
enum class DragMode { move, resize, rotate };

// The state of one mouse drag on the preview, from the press to the release.
struct DragState {
    std::optional<DragMode> mode;        // none between drags
    std::optional<std::string> object;   // the object a move drags
    std::optional<Handle> handle;        // the handle a resize or turn drags
    std::optional<DrawnBox> start_box;   // the dragged object's drawn box at the press
    std::optional<LayoutObject> start;   // the dragged object as it was at the press
    int grab_dx = 0;                     // where in its box a move took hold
    int grab_dy = 0;
};

}  // namespace lumeva
