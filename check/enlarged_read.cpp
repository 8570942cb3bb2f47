// SPDX-License-Identifier: GPL-3.0-or-later
#include "check/enlarged_read.h"

#include "model/unicode_text.h"

#include <algorithm>
#include <deque>
#include <mutex>

namespace lumeva {

namespace {

// Decodings remembered; each holds its area (a few kilobytes at most).
constexpr std::size_t REMEMBERED = 32;

// Code 128 carries Latin-1, the upper half after a shift character. ZBar reads
// that shift but keeps only the low seven bits of the shifted character: the
// content as ZBar gives it back.
std::string _as_zbar_reads_code128(const std::string& content)
{
    std::string out;
    std::size_t pos = 0;
    while (pos < content.size()) {
        const char32_t c = next_code_point(content, pos);
        out += static_cast<char>(c < 0x100 ? (c & 0x7F) : '?');
    }
    return out;
}

bool _decodes(const TagArea& area, CodeKind kind, const std::string& content)
{
    const int w = area.width * READ_SCALE;
    const int h = area.height * READ_SCALE;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(w) * h);
    std::uint8_t* out = grey.data();
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* in = area.light.data() + static_cast<std::size_t>(y) * area.width;
        for (int x = 0; x < area.width; ++x) out = std::fill_n(out, READ_SCALE, in[x] ? 255 : 0);
        for (int r = 1; r < READ_SCALE; ++r, out += w) std::copy_n(out - w, w, out);
    }
    const std::string code128 = kind == CodeKind::CODE128 ? _as_zbar_reads_code128(content) : std::string();
    for (const std::string& data : read_codes(grey, w, h, kind)) {
        if (data == content || (kind == CodeKind::CODE128 && data == code128)) return true;
    }
    return false;
}

struct _Decoding {
    TagArea area;
    CodeKind kind;
    std::string content;
    bool reads;
};

}  // namespace

bool enlarged_area_reads(const TagArea& area, CodeKind kind, const std::string& content)
{
    if (area.width <= 0 || area.height <= 0) return false;
    static std::mutex mutex;
    static std::deque<_Decoding> remembered;
    {
        const std::lock_guard lock(mutex);
        for (auto it = remembered.begin(); it != remembered.end(); ++it) {
            if (it->kind == kind && it->content == content && it->area == area) {
                const bool reads = it->reads;
                // The most recent first: a layout's codes stay found.
                std::rotate(remembered.begin(), it, it + 1);
                return reads;
            }
        }
    }
    const bool reads = _decodes(area, kind, content);
    const std::lock_guard lock(mutex);
    remembered.push_front(_Decoding{area, kind, content, reads});
    if (remembered.size() > REMEMBERED) remembered.pop_back();
    return reads;
}

}  // namespace lumeva
