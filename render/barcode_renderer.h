// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/barcode_content.h"
#include "render/barcode_encoder.h"
#include "render/rendered.h"

#include <memory>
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
    BarcodeType type = BarcodeType::code128;
};

// The content as the type needs it: EAN-13 the first 12 digits, EAN-8 the first
// 7, ITF all digits (an even count of at least 2); any other type the content
// unchanged. Digits are the characters of numeric type Decimal or Digit. Nothing
// when the content cannot make a barcode of the type.
std::optional<PreparedBarcode> _barcode_prepare(std::string_view content, BarcodeType barcode_type);

// The encoder's symbology of a type.
Symbology symbology_of(BarcodeType type);

// True when the record's content holds a series field ({{Name}}).
bool barcode_holds_fields(const LayoutObject& obj);

// Pixels per module at 300 dpi: 3 for Code 128 (0.26 mm), 2 for every other
// type (0.2 mm).
int barcode_module_pixels(BarcodeType barcode_type);

// Light modules the bars keep free on each side: 7 for EAN-13 and EAN-8, 10 for
// Code 128, Code 39 and ITF.
int barcode_quiet_modules(Symbology symbology);

// How a barcode record's bars sit in its box of width W: the symbol of n modules
// with whole modules of module_px pixels, the largest width for which the symbol
// and its quiet zones fit W, starting at column left (centred). module_px is 0
// when not even 1 pixel per module fits: the encoder raster is then scaled to W
// with the nearest resize and scaled_module_px is the width a module gets on
// average; otherwise scaled_module_px equals module_px. Without a stored width,
// W is the symbol and its quiet zones at the 300 dpi module width.
struct BarcodePlan {
    PreparedBarcode prepared;
    Symbology symbology = Symbology::CODE128;
    std::shared_ptr<const BarcodeSymbol> symbol;
    int width = 0;  // W
    int module_px = 0;
    int left = 0;
    double scaled_module_px = 0;
    // The text a scanner reads: for EAN the full code with its check digit.
    std::string payload;
    // An EAN content typed with its check digit where that digit is wrong: the
    // code is not drawn (a placeholder takes its place), as changing the digit
    // would make a valid code of another number.
    std::optional<WrongCheckDigit> wrong_check_digit;
};

// The wrong check digit of a barcode record's EAN content typed with its check
// digit; nothing for every other record, and for content holding fields.
std::optional<WrongCheckDigit> barcode_wrong_check_digit(const LayoutObject& obj);

// The plan of a barcode record; nothing where render_barcode_object draws
// nothing. LumevaError when the encoder refuses the content.
std::optional<BarcodePlan> plan_barcode(const LayoutObject& obj);

// The rows of a barcode record's box: its height, the bars' height above the
// human-readable line (3 pixels of gap and text_size of text when shown).
struct BarcodeRows {
    int height = 0;
    int text_size = 0;
    bool show_text = true;
    int bar_height = 0;
};
BarcodeRows barcode_rows(const LayoutObject& obj);

// Draws line centred across the layer in the sans face of text_size, its ink
// starting at row top.
void draw_barcode_line(Layer& layer, const std::string& line, int text_size, int top, Rgba colour);

// The layer turned by the record's rotation and placed at its position.
Rendered finish_barcode_layer(const LayoutObject& obj, Layer layer);

// The bars and the human-readable line of a barcode record; nothing without the
// encoder, for empty content or content its type rejects. Content holding
// fields that the type cannot encode as typed, and an EAN content with a wrong
// check digit, draw the placeholder instead (render_barcode_placeholder). LumevaError when the encoder refuses content
// without fields.
std::optional<Rendered> render_barcode_object(const LayoutObject& obj);

}  // namespace lumeva
