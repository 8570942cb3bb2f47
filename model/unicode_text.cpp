// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/unicode_text.h"

namespace lumeva {

// Decodes, encodes, trims and case-folds UTF-8 text one code point at a time. Trimming and both
// folds call next_code_point in a loop, which moves the position past what it read; the position
// must lie inside the text on entry. Folding needs no locale: it covers ASCII, Latin-1 letters and
// a few single code points, and leaves other characters as they are.
char32_t next_code_point(std::string_view s, std::size_t& pos)
{
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](std::size_t i) -> int {
        if (pos + i >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[pos + i]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; }
    for (int i = 1; i < len; ++i) {
        const int c = cont(static_cast<std::size_t>(i));
        if (c < 0) { len = 0; break; }
        cp = (cp << 6) | static_cast<char32_t>(c);
    }
    // A malformed byte is consumed alone and returned as its own value, so the loops still
    // advance. In the bytes E4 62, E4 announces three bytes but 62 continues nothing: E4 is read
    // as U+00E4, which a fold writes back as valid UTF-8.
    if (len == 0) {
        ++pos;
        return b0;
    }
    pos += static_cast<std::size_t>(len);
    return cp;
}

// The value's size picks one to four bytes; U+20AC becomes E2 82 AC. Values above U+10FFFF are not
// checked for.
void append_utf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool is_unicode_space(char32_t c)
{
    // 0x1C to 0x1F count as space here, though Unicode's White_Space property leaves them out.
    if (c == 0x20 || (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x1F)) return true;
    switch (c) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// The result is a view into the given text, so it must not outlive that text's storage.
std::string_view strip_unicode_space(std::string_view text)
{
    // A text that starts and ends with a letter of ASCII other than a space keeps
    // them: no multi-byte sequence can take them in.
    if (!text.empty()) {
        const auto first = static_cast<unsigned char>(text.front());
        const auto last = static_cast<unsigned char>(text.back());
        if (first < 0x80 && last < 0x80 && !is_unicode_space(first) && !is_unicode_space(last)) return text;
    }
    // Find the first and one past the last non-space code point.
    std::size_t pos = 0;
    // The text's size stands for "nothing found yet", as no code point starts there. For the bytes
    // C2 A0 61 62 20, begin becomes 2 and end 4, giving "ab"; a text of spaces alone leaves end at
    // 0 and yields an empty view.
    std::size_t begin = text.size();
    std::size_t end = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        const char32_t c = next_code_point(text, pos);
        if (!is_unicode_space(c)) {
            if (begin == text.size()) begin = start;
            end = pos;
        }
    }
    if (begin >= end) return {};
    return text.substr(begin, end - begin);
}

bool is_blank(std::string_view text)
{
    return strip_unicode_space(text).empty();
}

namespace {

bool _ascii(std::string_view text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

}  // namespace

std::string fold_lower(std::string_view text)
{
    if (_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 0x20);
        return out;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = next_code_point(text, pos);
        // Capitals lie 0x20 below their small letters here; 0xD7, the multiplication sign, sits
        // among them and has no case.
        if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c += 0x20;
        else if (c == 0x212A) c = 'k';   // Kelvin sign
        else if (c == 0x212B) c = 0xE5;  // Angstrom sign
        append_utf8(out, c);
    }
    return out;
}

std::string fold_upper(std::string_view text)
{
    if (_ascii(text)) {
        std::string out(text);
        for (char& c : out)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
        return out;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t c = next_code_point(text, pos);
        // 0xF7 is the division sign. ß (0xDF) lies below the range and stays ß.
        if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) { append_utf8(out, c - 0x20); continue; }
        switch (c) {
        // The capital of ÿ lies outside Latin-1, so the 0x20 step does not reach it; fold_lower
        // does not turn it back.
        case 0xFF: append_utf8(out, 0x178); break;
        case 0x131: out += 'I'; break;   // dotless i
        case 0x17F: out += 'S'; break;   // long s
        // Ligatures become separate letters, so the result can have more characters than the
        // input.
        case 0xFB00: out += "FF"; break;
        case 0xFB01: out += "FI"; break;
        case 0xFB02: out += "FL"; break;
        case 0xFB03: out += "FFI"; break;
        case 0xFB04: out += "FFL"; break;
        case 0xFB05: case 0xFB06: out += "ST"; break;
        default: append_utf8(out, c);
        }
    }
    return out;
}

}  // namespace lumeva
