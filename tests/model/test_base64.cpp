#include "model/base64.h"

#include <gtest/gtest.h>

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
