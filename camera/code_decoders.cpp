// SPDX-License-Identifier: GPL-3.0-or-later
#include "camera/code_decoders.h"

#include <opencv2/imgproc.hpp>

#include <utility>

#ifdef LUMEVA_HAVE_ZBAR
#include <zbar.h>

// zbar.h puts its C interface into namespace zbar when compiled as C++.
using namespace zbar;
#endif

namespace lumeva {

namespace {

// The length of the valid UTF-8 sequence at bytes[pos], 0 when there is none.
std::size_t _utf8_sequence_length(std::string_view bytes, std::size_t pos)
{
    // Read as unsigned, since a signed char from 0x80 up would be negative and pass the ASCII test
    // below.
    const auto b0 = static_cast<unsigned char>(bytes[pos]);
    if (b0 < 0x80) return 1;
    std::size_t len = 0;
    char32_t cp = 0;
    // The lead byte fixes the length and gives the top bits of the code point. 0xC0 and 0xC1 could
    // only start overlong forms and 0xF5 and up lie beyond the last plane, so they match no
    // branch; nor does a lone continuation byte.
    if (b0 >= 0xC2 && b0 <= 0xDF) { len = 2; cp = b0 & 0x1F; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { len = 3; cp = b0 & 0x0F; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { len = 4; cp = b0 & 0x07; }
    else return 0;
    // A sequence cut off by the end of the input counts as invalid; the check also keeps the loop
    // below within the bytes.
    if (pos + len > bytes.size()) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(bytes[pos + i]);
        if ((b & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC, the
        // euro sign.
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values beyond the last plane are invalid.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF))) return 0;
    if (cp >= 0xD800 && cp <= 0xDFFF) return 0;
    return len;
}

#ifdef LUMEVA_HAVE_ZBAR

// A ZBar scan of the frame's grey picture; calls visit(symbol) for every symbol
// in ZBar's order.
template <typename Visit>
void _zbar_scan(const cv::Mat& bgr_frame, bool qr_only, Visit visit)
{
    cv::Mat grey;
    if (bgr_frame.channels() == 1) grey = bgr_frame;
    else cv::cvtColor(bgr_frame, grey, bgr_frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
    // ZBar gets one pointer and a size but no row stride, so rows with padding between them must
    // be packed first.
    if (!grey.isContinuous()) grey = grey.clone();

    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    if (qr_only) {
        // ZBAR_NONE addresses all symbologies, so this switch-off has to come before QR is
        // switched on; the other way round nothing would stay enabled.
        zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
        zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_ENABLE, 1);
    }
    // Keep QR bytes as encoded (also when a QR code is held in front of the
    // barcode scan); otherwise ZBar re-encodes UTF-8 as if it were Shift-JIS.
    zbar_image_scanner_set_config(scanner, ZBAR_QRCODE, ZBAR_CFG_BINARY, 1);
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(grey.cols), static_cast<unsigned>(grey.rows));
    // No cleanup handler is passed, so the pixels stay owned by grey, which must live until the
    // image is destroyed.
    zbar_image_set_data(image, grey.data, grey.total(), nullptr);
    if (zbar_scan_image(scanner, image) > 0) {
        // The symbols belong to the image, so visit must copy what it wants to keep before
        // zbar_image_destroy.
        for (const zbar_symbol_t* s = zbar_image_first_symbol(image); s; s = zbar_symbol_next(s)) visit(s);
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
}

std::vector<cv::Point> _zbar_points(const zbar_symbol_t* symbol)
{
    std::vector<cv::Point> points;
    const unsigned n = zbar_symbol_get_loc_size(symbol);
    for (unsigned i = 0; i < n; ++i) points.emplace_back(zbar_symbol_get_loc_x(symbol, i), zbar_symbol_get_loc_y(symbol, i));
    return points;
}

std::string _zbar_data(const zbar_symbol_t* symbol)
{
    const char* data = zbar_symbol_get_data(symbol);
    // Built with the explicit length, so NUL bytes inside the data survive.
    return data ? std::string(data, zbar_symbol_get_data_length(symbol)) : std::string();
}

#endif

}  // namespace

std::string valid_utf8_text(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        const std::size_t len = _utf8_sequence_length(bytes, pos);
        if (len == 0) {
            // Drops one byte and tries again at the next, so valid text after a broken sequence is
            // kept: 41 C3 42 becomes "AB".
            ++pos;
            continue;
        }
        out.append(bytes.substr(pos, len));
        pos += len;
    }
    return out;
}

std::string zbar_type_name(int type)
{
    switch (type) {
    case 0: return "NONE";
    case 1: return "PARTIAL";
    case 2: return "EAN2";
    case 5: return "EAN5";
    case 8: return "EAN8";
    case 9: return "UPCE";
    case 10: return "ISBN10";
    case 12: return "UPCA";
    case 13: return "EAN13";
    case 14: return "ISBN13";
    case 15: return "COMPOSITE";
    case 25: return "I25";
    case 34: return "DATABAR";
    case 35: return "DATABAR_EXP";
    case 38: return "CODABAR";
    case 39: return "CODE39";
    case 57: return "PDF417";
    case 64: return "QRCODE";
    case 80: return "SQCODE";
    case 93: return "CODE93";
    case 128: return "CODE128";
    default: return "";
    }
}

std::optional<BarcodeType> barcode_type_for_symbol(std::string_view type_name)
{
    static const std::pair<std::string_view, BarcodeType> map[] = {
        {"EAN13", BarcodeType::ean13},   {"EAN8", BarcodeType::ean8}, {"CODE128", BarcodeType::code128},
        {"CODE39", BarcodeType::code39}, {"I25", BarcodeType::itf},   {"INTERLEAVED 2 OF 5", BarcodeType::itf},
    };
    for (const auto& [name, type] : map) {
        // The match is exact and case-sensitive; a name such as UPCA or QRCODE falls through to
        // nothing.
        if (name == type_name) return type;
    }
    return std::nullopt;
}

QrReading QrDecoder::detect_and_decode(const cv::Mat& bgr_frame)
{
    QrReading reading;
    std::vector<cv::Point2f> corners;
    reading.text = valid_utf8_text(detector_.detectAndDecode(bgr_frame, corners));
    // Fewer than two points cannot form an outline, so they are dropped and ZBar's location may
    // take their place below.
    if (corners.size() >= 2) reading.corners = std::move(corners);
#ifdef LUMEVA_HAVE_ZBAR
    if (reading.text.empty()) {
        bool found = false;
        _zbar_scan(bgr_frame, true, [&](const zbar_symbol_t* symbol) {
            // The visitor cannot stop the scan, so found makes it skip the rest once the first QR
            // symbol with usable text is taken.
            if (found || zbar_symbol_get_type(symbol) != ZBAR_QRCODE) return;
            const std::string text = valid_utf8_text(_zbar_data(symbol));
            if (text.empty()) return;
            found = true;
            reading.text = text;
            if (reading.corners.empty()) {
                for (const cv::Point& p : _zbar_points(symbol)) reading.corners.emplace_back(p);
            }
        });
    }
#endif
    return reading;
}

std::vector<BarcodeSymbol> decode_barcode_symbols(const cv::Mat& bgr_frame)
{
    std::vector<BarcodeSymbol> symbols;
#ifdef LUMEVA_HAVE_ZBAR
    _zbar_scan(bgr_frame, false, [&](const zbar_symbol_t* symbol) {
        const int type = static_cast<int>(zbar_symbol_get_type(symbol)) & ZBAR_SYMBOL;
        // Symbols without text or with an unknown type are kept too, since the scan loop still
        // outlines them; NONE becomes an empty name.
        symbols.push_back({valid_utf8_text(_zbar_data(symbol)), type == ZBAR_NONE ? "" : zbar_type_name(type),
                           _zbar_points(symbol)});
    });
#else
    (void)bgr_frame;
#endif
    return symbols;
}

}  // namespace lumeva
