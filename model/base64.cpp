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
}  // namespace

std::string base64_encode(const std::vector<std::uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> base64_decode(std::string_view text)
{
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    int quad_pos = 0;
    int pads = 0;
    std::uint32_t left = 0;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c >= 0x80) return std::nullopt;
        if (c == '=') {
            // Enough pad characters after two or three data characters end the data.
            if (quad_pos >= 2 && quad_pos + ++pads >= 4) return out;
            continue;
        }
        const std::uint8_t v = DECODE[c];
        if (v == 0xFF) continue;
        pads = 0;
        switch (quad_pos) {
        case 0: left = v; quad_pos = 1; break;
        case 1: out.push_back(static_cast<std::uint8_t>((left << 2) | (v >> 4))); left = v & 0x0F; quad_pos = 2; break;
        case 2: out.push_back(static_cast<std::uint8_t>((left << 4) | (v >> 2))); left = v & 0x03; quad_pos = 3; break;
        default: out.push_back(static_cast<std::uint8_t>((left << 6) | v)); left = 0; quad_pos = 0; break;
        }
    }
    if (quad_pos != 0) return std::nullopt;
    return out;
}

}  // namespace lumeva
