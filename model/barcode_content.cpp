// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/barcode_content.h"

#include "model/layout_fields.h"
#include "model/translate.h"
#include "model/unicode_digits.h"
#include "model/unicode_text.h"

#include <utility>

namespace lumeva {

namespace {

constexpr std::string_view _CODE39_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// The upper-case form of one character as far as it consists of ASCII letters:
// the letters Unicode's full case mapping produces beside ASCII ones (sharp s,
// ligatures, letters with a combining mark that has no precomposed capital).
// Other characters come back in the form fold_upper gives them.
std::string _upper_for_code39(char32_t c)
{
    switch (c) {
    case 0xDF: return "SS";     // sharp s
    case 0x149: return "N";     // n preceded by apostrophe (the apostrophe is not ASCII)
    case 0x1F0: return "J";     // j with caron
    case 0x1E96: return "H";    // h with line below
    case 0x1E97: return "T";    // t with diaeresis
    case 0x1E98: return "W";    // w with ring above
    case 0x1E99: return "Y";    // y with ring above
    case 0x1E9A: return "A";    // a with right half ring
    default: break;
    }
    std::string one;
    append_utf8(one, c);
    return fold_upper(one);
}

std::string _code39_content(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        for (const char ch : _upper_for_code39(next_code_point(text, pos))) {
            if (_CODE39_CHARS.find(ch) != std::string_view::npos) out += ch;
        }
    }
    return out;
}

std::string _printable_ascii(std::string_view text)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        if (c >= 32 && c <= 126) out += static_cast<char>(c);
    }
    return out;
}

// The digits an EAN code is made of, without its check digit.
std::optional<std::size_t> _ean_digits(BarcodeType type)
{
    if (type == BarcodeType::ean13) return 12;
    if (type == BarcodeType::ean8) return 7;
    return std::nullopt;
}

// The digit values of text as ASCII, at most max_count of them.
std::string _ascii_digits(std::string_view text, std::size_t max_count)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < text.size() && out.size() < max_count) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        if (pos - start == 1 && c >= 0x80) continue;  // an invalid byte is never a digit
        const int v = unicode_digit_value(c);
        if (v >= 0) out += static_cast<char>('0' + v);
    }
    return out;
}

// The digits of text (at most max_count) and how many there are.
std::pair<std::string, std::size_t> _digits(std::string_view text, std::optional<std::size_t> max_count)
{
    std::string out;
    std::size_t kept = 0;
    std::size_t pos = 0;
    while (pos < text.size() && (!max_count || kept < *max_count)) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        // A byte that is not valid UTF-8 decodes as itself (0x80..0xFF) and must
        // not pass as the Latin-1 superscript digits of those numbers.
        const bool valid = pos - start > 1 || c < 0x80;
        if (valid && is_unicode_digit(c)) {
            out.append(text.substr(start, pos - start));
            ++kept;
        }
    }
    return {out, kept};
}

}  // namespace

std::string keep_digits(std::string_view text, std::optional<std::size_t> max_count)
{
    return _digits(text, max_count).first;
}

namespace {

std::string _filter_plain(BarcodeType barcode_type, std::string_view text)
{
    // The typed check digit is kept: the check compares it, nothing replaces it.
    if (const auto digits = _ean_digits(barcode_type)) return keep_digits(text, *digits + 1);
    if (barcode_type == BarcodeType::itf) return keep_digits(text);
    if (barcode_type == BarcodeType::code39) return _code39_content(text);
    return _printable_ascii(text);
}

}  // namespace

std::string filter_barcode_content(BarcodeType barcode_type, std::string_view text)
{
    // Fields stay as typed for a series to fill; only the text around them is
    // kept to what the type encodes.
    std::string out;
    split_text_fields(text, [&](std::string_view piece, bool field) {
        out += field ? std::string(piece) : _filter_plain(barcode_type, piece);
    });
    return out;
}

char gs1_check_digit(std::string_view digits)
{
    // Weights 3 and 1 alternate from the rightmost digit leftwards.
    int sum = 0;
    bool three = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it, three = !three) sum += (*it - '0') * (three ? 3 : 1);
    return static_cast<char>('0' + (10 - sum % 10) % 10);
}

std::optional<WrongCheckDigit> wrong_check_digit(BarcodeType barcode_type, std::string_view content)
{
    const auto digits = _ean_digits(barcode_type);
    if (!digits || !text_fields(content).empty()) return std::nullopt;
    const std::string typed = _ascii_digits(content, *digits + 1);
    if (typed.size() != *digits + 1) return std::nullopt;
    std::string right = typed.substr(0, *digits);
    right += gs1_check_digit(right);
    if (right == typed) return std::nullopt;
    return WrongCheckDigit{typed, right};
}

std::string wrong_check_digit_message(const WrongCheckDigit& wrong)
{
    return fill_text(tr_text("Barcode", "Prüfziffer falsch: %1, richtig wäre %2."), {wrong.typed, wrong.right});
}

int missing_barcode_digits(BarcodeType barcode_type, std::string_view content)
{
    const auto digits = _ean_digits(barcode_type);
    if (!digits || !text_fields(content).empty()) return 0;
    return static_cast<int>(*digits - _digits(content, digits).second);
}

std::string missing_barcode_digits_label(BarcodeType barcode_type, std::string_view content)
{
    if (!text_fields(content).empty()) return tr_text("Barcode", "je Zeile gefüllt");
    const int missing = missing_barcode_digits(barcode_type, content);
    return missing > 0 ? fill_text(tr_text("Barcode", "%1 fehlend"), {std::to_string(missing)}) : std::string();
}

}  // namespace lumeva
