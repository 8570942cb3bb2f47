#include "render/base_size.h"

#include "model/errors.h"
#include "render/rendered.h"
#include "render/text_renderer.h"

#include <algorithm>

namespace lumeva {

BaseSize get_object_base_size(const LayoutObject& obj)
{
    if (obj.type == ObjectType::TEXT) return text_base_size(obj);
    if (obj.type == ObjectType::RECT)
        return {std::max(1, truncated_field(obj.width, 120)), std::max(1, truncated_field(obj.height, 60))};
    if (obj.type == ObjectType::IMAGE)
        return {std::max(1, rounded_field(obj.width, 1)), std::max(1, rounded_field(obj.height, 1))};
    if (obj.type == ObjectType::QR)
        return {std::max(8, rounded_field(obj.width, 70)), std::max(8, rounded_field(obj.height, 70))};
    if (obj.type == ObjectType::BARCODE)
        return {std::max(28, rounded_field(obj.width, 140)), std::max(20, rounded_field(obj.height, 60))};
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
