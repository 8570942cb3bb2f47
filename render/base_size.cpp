#include "render/base_size.h"

#include "model/errors.h"
#include "render/rendered.h"
#include "render/text_renderer.h"

#include <algorithm>

namespace lumeva {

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
    return [](const LayoutObject& obj) -> std::optional<BaseSize> {
        try {
            return get_object_base_size(obj);
        } catch (const LumevaError&) {
            return std::nullopt;
        }
    };
}

}  // namespace lumeva
