#pragma once

#include "render/rendered.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// The fixed geometry of the encoder raster at 300 dpi (1 mm ≈ 11.8 pixels).
inline constexpr int BARCODE_DPI = 300;
inline constexpr int BARCODE_BAR_PIXELS = 142;    // 12 mm
inline constexpr int BARCODE_QUIET_PIXELS = 12;   // 1 mm on each side

struct PreparedBarcode {
    std::string content;
    std::string type;
};

// The content as the type needs it: "ean13" the first 12 digits, "ean8" the first
// 7, "itf" all digits (an even count of at least 2); any other type the content
// unchanged. Digits are the characters of numeric type Decimal or Digit. Nothing
// when the content cannot make a barcode of the type.
std::optional<PreparedBarcode> _barcode_prepare(std::string_view content, std::string_view barcode_type);

// Pixels per module at 300 dpi: 3 for "code128" (0.26 mm), 2 for every other
// type (0.2 mm).
int barcode_module_pixels(std::string_view barcode_type);

// The bars and the human-readable line of a barcode record; nothing without the
// encoder, for empty content or content its type rejects. LumevaError when the
// encoder refuses the content.
std::optional<Rendered> render_barcode_object(const LayoutObject& obj);

}  // namespace lumeva
