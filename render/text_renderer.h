// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_file.h"
#include "render/rendered.h"

namespace lumeva {

// The lines of a text record in one font, with alignment, spacing, underline,
// strike-through, colours and rotation; nothing when the text is blank.
// LumevaError when the layer would exceed the size limit.
std::optional<Rendered> render_text_object(const LayoutObject& obj);

// The unrotated layer size of a text record: (1, 1) for blank text. LumevaError
// for a text beyond MAX_TEXT_BYTES or a side beyond the int range.
BaseSize text_base_size(const LayoutObject& obj);

// Rows of an underline at a font size: max(1, fs / 18 rounded, ties to even).
int underline_thickness(int font_size);

}  // namespace lumeva
