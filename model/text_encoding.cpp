// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/text_encoding.h"

#include "model/errors.h"
#include "model/translate.h"
#include "model/unicode_text.h"

namespace lumeva {

namespace {

// Windows-1252 at 0x80..0x9F; 0 marks the five undefined bytes. 0xA0..0xFF are
// the Latin-1 code points of the same value.
constexpr char16_t _CP1252_HIGH[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// The UTF-16 code unit at bytes[i], bytes[i + 1].
char32_t _utf16_unit(std::string_view bytes, std::size_t i, bool little_endian)
{
    const unsigned a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return little_endian ? a | (b << 8) : (a << 8) | b;
}

// The file line (1-based) of the code unit at index pos; a line ends at LF, CR
// or CR LF. unit is the width of one code unit (1 for bytes, 2 for UTF-16) and
// little_endian its byte order.
std::size_t _line_at(std::string_view bytes, std::size_t pos, std::size_t unit = 1, bool little_endian = true)
{
    const auto at = [&](std::size_t i) -> char32_t {
        return unit == 1 ? static_cast<unsigned char>(bytes[i]) : _utf16_unit(bytes, i, little_endian);
    };
    std::size_t line = 1;
    for (std::size_t i = 0; i + unit <= pos; i += unit) {
        const unsigned c = at(i);
        if (c == '\n') ++line;
        else if (c == '\r' && !(i + 2 * unit <= bytes.size() && at(i + unit) == '\n')) ++line;
    }
    return line;
}

[[noreturn]] void _unreadable(std::size_t line)
{
    throw LumevaError(fill_text(tr_text("DataTable", "Zeile %1 der Datei: Die Zeichenkodierung ist nicht lesbar "
                                                     "(weder UTF-8 noch Windows-1252)"),
                                {std::to_string(line)}));
}

void _refuse_nul(std::string_view text, std::size_t offset, std::string_view original)
{
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) _unreadable(_line_at(original, offset + nul));
}

std::string _from_cp1252(std::string_view bytes)
{
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
        } else if (b >= 0xA0) {
            append_utf8(out, b);
        } else if (const char16_t c = _CP1252_HIGH[b - 0x80]) {
            append_utf8(out, c);
        } else {
            _unreadable(_line_at(bytes, i));
        }
    }
    return out;
}

std::string _from_utf16(std::string_view bytes, bool little_endian)
{
    const auto unit = [&](std::size_t i) { return _utf16_unit(bytes, i, little_endian); };
    if (bytes.size() % 2 != 0) _unreadable(_line_at(bytes, bytes.size() - 1, 2, little_endian));
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 4 <= bytes.size() && unit(i + 2) >= 0xDC00 && unit(i + 2) <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unit(i + 2) - 0xDC00);
            i += 2;
        } else if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) {
            _unreadable(_line_at(bytes, i, 2, little_endian));
        }
        append_utf8(out, c);
    }
    return out;
}

// The length of the well-formed UTF-8 sequence at bytes[i] (no overlong forms,
// no surrogates, nothing above U+10FFFF), or 0 when none starts there.
std::size_t _utf8_sequence(std::string_view bytes, std::size_t i)
{
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) return 1;
    std::size_t len = 0;
    char32_t c = 0, min = 0;
    if ((b & 0xE0) == 0xC0) len = 2, c = b & 0x1F, min = 0x80;
    else if ((b & 0xF0) == 0xE0) len = 3, c = b & 0x0F, min = 0x800;
    else if ((b & 0xF8) == 0xF0) len = 4, c = b & 0x07, min = 0x10000;
    else return 0;
    if (i + len > bytes.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(bytes[i + k]);
        if ((t & 0xC0) != 0x80) return 0;
        c = (c << 6) | (t & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    return len;
}

struct _Utf8Scan {
    std::size_t first_invalid = std::string_view::npos;
    // At least one well-formed sequence of U+0080..U+00FF (umlauts, ß, é, …) or
    // U+2000..U+2FFF (quotes, dashes, €). In Windows-1252 their bytes read "Â",
    // "Ã" or "â" followed by punctuation, which real text hardly holds, while
    // other pairs do occur there: "ß“" is also the UTF-8 of U+07D3.
    bool has_utf8_letters = false;
};

_Utf8Scan _scan_utf8(std::string_view bytes)
{
    _Utf8Scan scan;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = _utf8_sequence(bytes, i);
        if (len == 0) {
            if (scan.first_invalid == std::string_view::npos) scan.first_invalid = i;
            ++i;
            continue;
        }
        const auto lead = static_cast<unsigned char>(bytes[i]);
        scan.has_utf8_letters = scan.has_utf8_letters || lead == 0xC2 || lead == 0xC3 || (lead == 0xE2 && len == 3);
        i += len;
    }
    return scan;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t len = _utf8_sequence(bytes, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

std::string text_file_to_utf8(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE")) return _from_utf16(bytes.substr(2), true);
    if (bytes.starts_with("\xFE\xFF")) return _from_utf16(bytes.substr(2), false);
    std::size_t skip = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    const std::string_view body = bytes.substr(skip);
    _refuse_nul(body, skip, bytes);
    const _Utf8Scan scan = _scan_utf8(body);
    if (scan.first_invalid == std::string_view::npos) return std::string(body);
    // UTF-8 letters beside bytes that are not UTF-8: a file of two encodings (a
    // UTF-8 table edited in a Windows-1252 editor, or a damaged one). Either way
    // some of its letters would come out wrong, so it is refused.
    if (scan.has_utf8_letters) _unreadable(_line_at(body, scan.first_invalid));
    return _from_cp1252(body);
}

}  // namespace lumeva
