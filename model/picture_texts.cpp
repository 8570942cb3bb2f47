// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/picture_texts.h"

#include "model/base64.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <utility>

namespace lumeva {

namespace {

bool _json_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The position of the first quote at or after from that no backslash escapes,
// in a string literal whose content starts at start; npos when there is none.
std::size_t _closing_quote(std::string_view text, std::size_t start, std::size_t from)
{
    while (from < text.size()) {
        const void* q = std::memchr(text.data() + from, '"', text.size() - from);
        if (!q) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(q) - text.data());
        std::size_t k = at;
        while (k > start && text[k - 1] == '\\') --k;
        if ((at - k) % 2 == 0) return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

// The position after the string literal starting at the quote at i (one past its
// closing quote), or npos when it does not end.
std::size_t _string_end(std::string_view text, std::size_t i)
{
    const std::size_t close = _closing_quote(text, i + 1, i + 1);
    return close == std::string_view::npos ? close : close + 1;
}

// Whether every byte is printable ASCII other than a backslash, 16 at a time.
bool _plain_bytes(const char* p, std::size_t n)
{
    using Bytes = unsigned char __attribute__((vector_size(16)));
    Bytes bad{};
    std::size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        Bytes v;
        std::memcpy(&v, p + i, 16);
        bad |= (v < (Bytes{} + 0x20)) | (v > (Bytes{} + 0x7E)) | (v == (Bytes{} + '\\'));
    }
    unsigned char any = 0;
    for (int lane = 0; lane < 16; ++lane) any |= bad[lane];
    for (; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        any |= c < 0x20 || c > 0x7E || c == '\\';
    }
    return any == 0;
}

// Where the value starting at i is a string literal of printable ASCII without
// escapes, the position of its closing quote; else npos.
std::size_t _plain_string_close(std::string_view text, std::size_t i)
{
    if (i >= text.size() || text[i] != '"') return std::string_view::npos;
    const void* q = std::memchr(text.data() + i + 1, '"', text.size() - i - 1);
    if (!q) return std::string_view::npos;
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(q) - text.data());
    return _plain_bytes(text.data() + i + 1, close - i - 1) ? close : std::string_view::npos;
}

std::string _hex_id()
{
    std::string id;
    for (int i = 0; i < 4; ++i) id += new_id();
    return id;
}

constexpr std::string_view KEYS[] = {"\"image_base64\"", "\"imageBase64\""};

}  // namespace

std::optional<LiftedPicture> LiftedPictureTexts::take(std::string_view placeholder)
{
    if (marker_.empty() || placeholder.size() <= marker_.size() || placeholder.substr(0, marker_.size()) != marker_)
        return std::nullopt;
    const std::string_view digits = placeholder.substr(marker_.size());
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size() || index >= pictures_.size() ||
        std::to_string(index) != digits)
        return std::nullopt;
    return std::exchange(pictures_[index], std::nullopt);
}

std::optional<std::string> lift_picture_texts(std::string_view text, LiftedPictureTexts& lifted)
{
    // A text without the end both keys share has nothing to lift; one search
    // tells much faster than the walk over its strings.
    constexpr std::string_view KEY_END = "ase64\"";
    static_assert(KEYS[0].ends_with(KEY_END) && KEYS[1].ends_with(KEY_END));
    if (!::memmem(text.data(), text.size(), KEY_END.data(), KEY_END.size())) return std::nullopt;

    // The literals to lift: [open quote, close quote] of each value.
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '"') {
            const void* q = std::memchr(text.data() + i, '"', text.size() - i);
            if (!q) break;
            i = static_cast<std::size_t>(static_cast<const char*>(q) - text.data());
        }
        const std::size_t end = _string_end(text, i);
        if (end == std::string_view::npos) break;
        const std::string_view literal = text.substr(i, end - i);
        i = end;
        if (std::find(std::begin(KEYS), std::end(KEYS), literal) == std::end(KEYS)) continue;
        std::size_t v = end;
        while (v < text.size() && _json_space(text[v])) ++v;
        if (v >= text.size() || text[v] != ':') continue;
        ++v;
        while (v < text.size() && _json_space(text[v])) ++v;
        const std::size_t close = _plain_string_close(text, v);
        if (close == std::string_view::npos) continue;
        if (close - v - 1 >= LIFTED_PICTURE_TEXT_MIN) found.emplace_back(v, close);
        i = close + 1;
    }
    if (found.empty()) return std::nullopt;

    do lifted.marker_ = new_picture_marker();
    while (text.find(lifted.marker_) != std::string_view::npos);
    lifted.pictures_.clear();
    std::string reduced;
    std::size_t copied = 0;
    for (const auto& [open, close] : found) {
        reduced.append(text.substr(copied, open + 1 - copied));
        reduced += lifted.marker_ + std::to_string(lifted.pictures_.size());
        const std::string_view literal = text.substr(open + 1, close - open - 1);
        LiftedPicture picture;
        if (auto decoded = base64_decode(literal); decoded && !decoded->empty()) picture.bytes = std::move(*decoded);
        else picture.unread = std::string(literal);
        lifted.pictures_.push_back(std::move(picture));
        copied = close;
    }
    reduced.append(text.substr(copied));
    return reduced;
}

std::string new_picture_marker()
{
    return "@picture-" + _hex_id() + "-";
}

ContentPieces picture_text_pieces(std::string skeleton, std::vector<std::pair<std::size_t, std::size_t>> spans,
                                  std::vector<ImageBytes> pictures)
{
    // Skeleton up to a placeholder, then its picture's text in parts, and so on.
    struct State {
        std::string skeleton;
        std::vector<std::pair<std::size_t, std::size_t>> spans;
        std::vector<ImageBytes> pictures;
        std::size_t next = 0;         // the picture after the next skeleton part
        std::size_t at = 0;           // in the skeleton
        std::size_t picture_at = 0;   // in the current picture's bytes
        bool in_picture = false;
        std::string encoded;
    };
    auto state = std::make_shared<State>();
    state->skeleton = std::move(skeleton);
    state->spans = std::move(spans);
    state->pictures = std::move(pictures);
    return ContentPieces([state]() -> std::string_view {
        constexpr std::size_t part = 3 << 20;  // bytes per encoded part (a multiple of 3)
        State& s = *state;
        for (;;) {
            if (s.in_picture) {
                const ImageBytes& bytes = s.pictures[s.next];
                const std::size_t size = bytes ? bytes->size() : 0;
                if (s.picture_at < size) {
                    const std::size_t n = std::min(part, size - s.picture_at);
                    s.encoded.clear();
                    base64_encode_append(bytes->data() + s.picture_at, n, s.encoded);
                    s.picture_at += n;
                    return s.encoded;
                }
                s.in_picture = false;
                s.at = s.spans[s.next].first + s.spans[s.next].second;
                ++s.next;
                continue;
            }
            const std::size_t stop = s.next < s.spans.size() ? s.spans[s.next].first : s.skeleton.size();
            if (s.at < stop) {
                const std::string_view piece = std::string_view(s.skeleton).substr(s.at, stop - s.at);
                s.at = stop;
                return piece;
            }
            if (s.next >= s.spans.size()) return {};
            s.in_picture = true;
            s.picture_at = 0;
        }
    });
}

}  // namespace lumeva
