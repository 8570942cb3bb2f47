// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base64.h"

#include "model/huge_pages.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define LUMEVA_BASE64_AVX2 1
#endif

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

#ifdef LUMEVA_BASE64_AVX2
// Decodes blocks of 32 alphabet characters into 24 bytes each, as long as the
// input has a block left and the output room for a 32-byte store; stops before
// the first block with any other character. Returns the characters decoded.
__attribute__((target("avx2"))) std::size_t _decode_blocks_avx2(const unsigned char* p, std::size_t n,
                                                                 std::uint8_t* o, std::size_t room)
{
    // Each character's class from its low and high nibble: a character is in the
    // alphabet when the two class masks share no bit; roll is what turns it into
    // its 6-bit value.
    const __m256i lut_lo = _mm256_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                            0x1B, 0x1B, 0x1B, 0x1A, 0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11,
                                            0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i lut_hi = _mm256_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                            0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08,
                                            0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i lut_roll = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 19, 4,
                                              -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i mask_2f = _mm256_set1_epi8(0x2F);
    const __m256i pack_shuffle = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                                  5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i pack_lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    std::size_t done = 0;
    while (n - done >= 32 && room >= 32) {
        __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + done));
        const __m256i hi_nibbles = _mm256_and_si256(_mm256_srli_epi32(in, 4), mask_2f);
        const __m256i lo_nibbles = _mm256_and_si256(in, mask_2f);
        const __m256i lo = _mm256_shuffle_epi8(lut_lo, lo_nibbles);
        const __m256i hi = _mm256_shuffle_epi8(lut_hi, hi_nibbles);
        if (!_mm256_testz_si256(lo, hi)) break;
        const __m256i eq_2f = _mm256_cmpeq_epi8(in, mask_2f);
        const __m256i roll = _mm256_shuffle_epi8(lut_roll, _mm256_add_epi8(eq_2f, hi_nibbles));
        in = _mm256_add_epi8(in, roll);
        // Four 6-bit values to 24 bits in each 32-bit lane, then the lanes' bytes packed.
        const __m256i pairs = _mm256_maddubs_epi16(in, _mm256_set1_epi32(0x01400140));
        __m256i out = _mm256_madd_epi16(pairs, _mm256_set1_epi32(0x00011000));
        out = _mm256_shuffle_epi8(out, pack_shuffle);
        out = _mm256_permutevar8x32_epi32(out, pack_lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(o), out);
        o += 24;
        room -= 24;
        done += 32;
    }
    return done;
}

bool _have_avx2()
{
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
}
#endif

// The two characters of each 12 bits.
constexpr std::array<std::array<char, 2>, 4096> _pair_table()
{
    std::array<std::array<char, 2>, 4096> t{};
    for (int v = 0; v < 4096; ++v) t[static_cast<std::size_t>(v)] = {ALPHABET[v >> 6], ALPHABET[v & 63]};
    return t;
}
constexpr auto PAIRS = _pair_table();

}  // namespace

void base64_encode_append(const std::uint8_t* bytes, std::size_t size, std::string& out)
{
    const std::size_t start = out.size();
    out.resize(start + (size + 2) / 3 * 4);
    char* o = out.data() + start;
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3, o += 4) {
        const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        std::memcpy(o, PAIRS[v >> 12].data(), 2);
        std::memcpy(o + 2, PAIRS[v & 0xFFF].data(), 2);
    }
    if (const std::size_t rest = size - i; rest > 0) {
        const std::uint32_t v = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        o[0] = ALPHABET[(v >> 18) & 63];
        o[1] = ALPHABET[(v >> 12) & 63];
        o[2] = rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        o[3] = '=';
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
    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3 + 3);
    prefer_huge_pages(out.data(), out.capacity());
    out.resize(out.capacity());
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
#ifdef LUMEVA_BASE64_AVX2
            if (_have_avx2()) {
                const std::size_t room = static_cast<std::size_t>(out.data() + out.size() - o);
                const std::size_t n = _decode_blocks_avx2(p, static_cast<std::size_t>(end - p), o, room);
                p += n;
                o += n / 4 * 3;
            }
#endif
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
