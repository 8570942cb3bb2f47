// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/base_size.h"

#include "model/errors.h"
#include "render/rendered.h"
#include "render/text_layout.h"
#include "render/text_renderer.h"

#include <algorithm>
#include <memory>

namespace lumeva {

// Works out an object's unrotated size from its stored fields, with a default and a minimum for
// each kind, while text is measured. Barcodes use the same minimums, 28 and 20, as plan_barcode
// and barcode_rows.
BaseSize get_object_base_size(const LayoutObject& obj)
{
    switch (obj.type) {
    case ObjectKind::text: return text_base_size(obj);
    case ObjectKind::rect:
        return {std::max(1, truncated_field(obj.width, 120)), std::max(1, truncated_field(obj.height, 60))};
    case ObjectKind::image:
        return {std::max(1, rounded_field(obj.width, 1)), std::max(1, rounded_field(obj.height, 1))};
    case ObjectKind::qr:
        return {std::max(8, rounded_field(obj.width, 70)), std::max(8, rounded_field(obj.height, 70))};
    case ObjectKind::barcode:
        return {std::max(28, rounded_field(obj.width, 140)), std::max(20, rounded_field(obj.height, 60))};
    }
    return {1, 1};
}

BaseSizeMeasurer layout_measurer()
{
    // Texts beyond the layout's text budget keep the size the record holds.
    auto text_bytes = std::make_shared<std::size_t>(0);
    // The shared counter lets copies of this measurer draw on one budget. It never goes down, so
    // once it passes the limit later objects get no size either. Each layout needs a new measurer.
    return [text_bytes](const LayoutObject& obj) -> std::optional<BaseSize> {
        *text_bytes += shaped_text_bytes(obj);
        if (*text_bytes > MAX_LAYOUT_TEXT_BYTES) return std::nullopt;
        try {
            return get_object_base_size(obj);
        } catch (const LumevaError&) {
            return std::nullopt;
        }
    };
}

}  // namespace lumeva
