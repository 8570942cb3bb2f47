// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_file.h"

namespace lumeva {

// The object's size before rotation, each side at least 1; equal to its rendered
// layer before rotation. Text is measured with its font (LumevaError when that
// fails).
BaseSize get_object_base_size(const LayoutObject& obj);

// The measurer the layout file writer uses for one layout: the base size, or none
// when the object cannot be measured or its text would take the texts measured so
// far beyond MAX_LAYOUT_TEXT_BYTES.
BaseSizeMeasurer layout_measurer();

}  // namespace lumeva
