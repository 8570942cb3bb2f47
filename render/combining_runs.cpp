// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/combining_runs.h"

#include "model/unicode_text.h"

#include <hb.h>

namespace lumeva {

namespace {

// Default-ignorable code points that are neither marks nor format characters:
// the Hangul fillers and the unassigned code points Unicode reserves as ignorable.
bool _is_other_default_ignorable(char32_t c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

// The length of the shortest UTF-8 form of c; 0 for surrogates and values beyond
// U+10FFFF, which have none.
std::size_t _utf8_length(char32_t c)
{
    if (c < 0x80) return 1;
    if (c < 0x800) return 2;
    if (c >= 0xD800 && c <= 0xDFFF) return 0;
    if (c < 0x10000) return 3;
    if (c <= 0x10FFFF) return 4;
    return 0;
}

}  // namespace

bool extends_combining_run(char32_t c)
{
    if (c < 0x80) return false;
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), c)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return _is_other_default_ignorable(c);
    }
}

std::optional<std::string> cut_combining_runs(std::string_view utf8)
{
    std::optional<std::string> out;
    std::size_t run = 0;
    std::size_t kept_to = 0;  // utf8[0, kept_to) is decided; out holds its kept bytes
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        // ASCII never extends a run: skip it without decoding.
        if (static_cast<unsigned char>(utf8[pos]) < 0x80) {
            run = 0;
            ++pos;
            continue;
        }
        const std::size_t here = pos;
        const char32_t c = next_code_point(utf8, pos);
        const bool well_formed = _utf8_length(c) == pos - here;
        if (!well_formed || !extends_combining_run(c)) {
            run = 0;
            continue;
        }
        if (++run <= MAX_COMBINING_RUN) continue;
        if (!out) out.emplace();
        out->append(utf8.substr(kept_to, here - kept_to));
        kept_to = pos;
    }
    if (out) out->append(utf8.substr(kept_to));
    return out;
}

}  // namespace lumeva
