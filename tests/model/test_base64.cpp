// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/base64.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace lumeva;

TEST(Base64, EncodesWithPaddingAndRoundTrips)
{
    const std::vector<std::uint8_t> bytes = {'M', 'a', 'n', 0, 0xFF, 0x10, 'x'};
    EXPECT_EQ(base64_encode({'M', 'a', 'n'}), "TWFu");
    EXPECT_EQ(base64_encode({'M', 'a'}), "TWE=");
    EXPECT_EQ(base64_encode({'M'}), "TQ==");
    EXPECT_EQ(base64_encode({}), "");
    EXPECT_EQ(base64_decode(base64_encode(bytes)), bytes);
}

TEST(Base64, DecodingIsLenientAboutForeignCharactersButNotAboutPadding)
{
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(base64_decode("TW\nFu"), (Bytes{'M', 'a', 'n'}));
    EXPECT_EQ(base64_decode("T W-F*u!"), (Bytes{'M', 'a', 'n'}));
    EXPECT_EQ(base64_decode("TWE="), (Bytes{'M', 'a'}));
    EXPECT_EQ(base64_decode("TQ==garbage"), (Bytes{'M'}));  // a full pad sequence ends the data
    EXPECT_EQ(base64_decode(""), Bytes{});
    EXPECT_FALSE(base64_decode("TWE"));      // missing padding
    EXPECT_FALSE(base64_decode("TQ="));      // incomplete padding
    EXPECT_FALSE(base64_decode("T"));        // one character more than a group
    EXPECT_FALSE(base64_decode("TWFu\xc3\xa4"));  // non-ASCII text
}

namespace {

// The character-by-character decoder the fast one must agree with everywhere.
std::optional<std::vector<std::uint8_t>> stepwise_decode(std::string_view text)
{
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> out;
    int quad_pos = 0;
    int pads = 0;
    std::uint32_t left = 0;
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) return std::nullopt;
        if (ch == '=') {
            if (quad_pos >= 2 && quad_pos + ++pads >= 4) return out;
            continue;
        }
        const auto at = alphabet.find(ch);
        if (ch == '\0' || at == std::string::npos) continue;
        const auto v = static_cast<std::uint32_t>(at);
        pads = 0;
        if (quad_pos == 0) left = v;
        else if (quad_pos == 1) out.push_back(static_cast<std::uint8_t>((left << 2) | (v >> 4))), left = v & 0x0F;
        else if (quad_pos == 2) out.push_back(static_cast<std::uint8_t>((left << 4) | (v >> 2))), left = v & 0x03;
        else out.push_back(static_cast<std::uint8_t>((left << 6) | v));
        quad_pos = (quad_pos + 1) % 4;
    }
    if (quad_pos != 0) return std::nullopt;
    return out;
}

}  // namespace

TEST(Base64, FastDecodingAgreesWithTheStepwiseRules)
{
    const std::string_view cases[] = {
        "", "TWFu", "TWFuTWFu", "TWE=", "TQ==", "TWE", "TQ=", "T", "TWFuTQ", "TWFuTQ==TWFu", "TWFu=TWFu",
        "TW=Fu", "TWE=x=", "TQ=x=", "=TWFu", "==TWFu", "TWFu===", "TW\nFu\r\nTWFu", "TWFu TWFu\tTWFu",
        "TWF-u*TW!Fu", std::string_view("TW\0Fu", 5), "TWFu\xc3\xa4", "\xc3\xa4TWFu", "TQ==\xc3\xa4",
        "TWFuTWFuTWFu\xff", "////++++AAAA", "TWFuT", "TWFuTW", "TWFuTWE", "TWFuTWE=TQ==",
    };
    for (const auto text : cases) EXPECT_EQ(base64_decode(text), stepwise_decode(text)) << text;

    // Random texts over the alphabet, pads and foreign characters, short and long.
    std::mt19937 rng(7);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                                "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=\n -\xc3";
    for (int round = 0; round < 4000; ++round) {
        std::string text(rng() % (round < 3000 ? 24 : 400), ' ');
        const std::size_t spread = round % 2 ? letters.size() : 64;
        for (auto& ch : text) ch = letters[rng() % spread];
        ASSERT_EQ(base64_decode(text), stepwise_decode(text)) << text;
    }
}

TEST(Base64, AnyCharacterAnywhereInALongTextDecodesAsStepwise)
{
    // Long runs of the alphabet go through the wide block decoder: every byte at
    // every place of such a text (and so in each place of a block) must be found.
    std::vector<std::uint8_t> bytes(120);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::string valid = base64_encode(bytes);
    ASSERT_EQ(base64_decode(valid), bytes);
    for (std::size_t at = 0; at < valid.size(); ++at) {
        for (int c = 0; c < 256; ++c) {
            std::string text = valid;
            text[at] = static_cast<char>(c);
            ASSERT_EQ(base64_decode(text), stepwise_decode(text)) << "byte " << c << " at " << at;
        }
    }
    // Texts of every length around the block sizes, so each end of the output is met.
    for (std::size_t n = 0; n < 200; ++n) {
        const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n % 121));
        EXPECT_EQ(base64_decode(base64_encode(part)), part) << n;
    }
}
