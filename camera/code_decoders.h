// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/barcode_type.h"

#include <opencv2/core/types.hpp>
#include <opencv2/objdetect.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// One QR reading of a frame: the decoded text (empty when none could be decoded)
// and the corners of the located code (empty when none was located).
struct QrReading {
    std::string text;
    std::vector<cv::Point2f> corners;
};

// OpenCV's QR detector locates and decodes. Debian's OpenCV is built without a
// QR decoding library, so whenever it gives no text ZBar decodes the frame; its
// location points outline the code when the detector found no corners.
class QrDecoder {
public:
    QrReading detect_and_decode(const cv::Mat& bgr_frame);

private:
    cv::QRCodeDetector detector_;
};

// One symbol ZBar found in a frame.
struct BarcodeSymbol {
    std::string text;                // the data as UTF-8, invalid bytes dropped
    std::string type_name;           // "EAN13", "I25", ...; empty when unknown
    std::vector<cv::Point> points;   // location
};

// Every barcode symbol of the frame in ZBar's order (all symbologies ZBar reads
// by default). Empty without ZBar.
std::vector<BarcodeSymbol> decode_barcode_symbols(const cv::Mat& bgr_frame);

// ZBar's symbol type as its constant is spelled without the prefix ("EAN13",
// "I25", "CODE128", "QRCODE", ...); empty for a value ZBar does not define.
std::string zbar_type_name(int zbar_symbol_type);

// The barcode type of a record for a decoder's type name, upper case
// ("EAN13" → EAN-13, "I25" and "INTERLEAVED 2 OF 5" → ITF, ...); nothing for
// a name outside the five supported symbologies.
std::optional<BarcodeType> barcode_type_for_symbol(std::string_view type_name);

// The bytes with everything that is not valid UTF-8 dropped.
std::string valid_utf8_text(std::string_view bytes);

}  // namespace lumeva
