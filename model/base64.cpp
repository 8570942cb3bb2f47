// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base64.h"

#include <array>

namespace lumeva {

namespace {
constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<std::uint8_t, 256> _decode_table()
{
    std::array<std::uint8_t, 256> t{};
    for (auto& v : t) v = 0xFF;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(ALPHABET[i])] = static_cast<std::uint8_t>(i);
    return t;
}
constexpr auto DECODE = _decode_table();

// The value of a character at each place of a group, shifted to its bits of the
// group's 24; a character outside the alphabet sets NOT_IN_ALPHABET instead.
constexpr std::uint32_t NOT_IN_ALPHABET = 0x80000000u;
constexpr std::array<std::array<std::uint32_t, 256>, 4> _group_tables()
{
    std::array<std::array<std::uint32_t, 256>, 4> t{};
    for (int place = 0; place < 4; ++place) {
        for (int c = 0; c < 256; ++c) {
            const std::uint8_t v = DECODE[static_cast<std::size_t>(c)];
            t[static_cast<std::size_t>(place)][static_cast<std::size_t>(c)] =
                v == 0xFF ? NOT_IN_ALPHABET : static_cast<std::uint32_t>(v) << (18 - 6 * place);
        }
    }
    return t;
}
constexpr auto GROUP = _group_tables();
}  // namespace

void base64_encode_append(const std::uint8_t* bytes, std::size_t size, std::string& out)
{
    out.reserve(out.size() + (size + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    if (const std::size_t rest = size - i; rest > 0) {
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
}

std::string base64_encode(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    base64_encode_append(bytes.data(), bytes.size(), out);
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
    std::uint8_t* o = out.data();
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = p + text.size();
    const auto result = [&]() {
        out.resize(static_cast<std::size_t>(o - out.data()));
        return std::move(out);
    };
    int quad_pos = 0;
    int pads = 0;
    std::uint32_t left = 0;
    while (p < end) {
        if (quad_pos == 0) {
            // Groups of four alphabet characters, nearly all of a picture's text,
            // decode without going through the character steps below.
            while (end - p >= 4) {
                const std::uint32_t v = GROUP[0][p[0]] | GROUP[1][p[1]] | GROUP[2][p[2]] | GROUP[3][p[3]];
                if (v & NOT_IN_ALPHABET) break;
                o[0] = static_cast<std::uint8_t>(v >> 16);
                o[1] = static_cast<std::uint8_t>(v >> 8);
                o[2] = static_cast<std::uint8_t>(v);
                o += 3;
                p += 4;
            }
            if (p == end) break;
        }
        const unsigned char c = *p++;
        if (c >= 0x80) return std::nullopt;
        if (c == '=') {
            // Enough pad characters after two or three data characters end the data.
            if (quad_pos >= 2 && quad_pos + ++pads >= 4) return result();
            continue;
        }
        const std::uint8_t v = DECODE[c];
        if (v == 0xFF) continue;
        pads = 0;
        switch (quad_pos) {
        case 0: left = v; quad_pos = 1; break;
        case 1: *o++ = static_cast<std::uint8_t>((left << 2) | (v >> 4)); left = v & 0x0F; quad_pos = 2; break;
        case 2: *o++ = static_cast<std::uint8_t>((left << 4) | (v >> 2)); left = v & 0x03; quad_pos = 3; break;
        default: *o++ = static_cast<std::uint8_t>((left << 6) | v); left = 0; quad_pos = 0; break;
        }
    }
    if (quad_pos != 0) return std::nullopt;
    return result();
}

}  // namespace lumeva
