// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/barcode_type.h"
#include "model/colour.h"
#include "model/font_family.h"
#include "model/picture_shading.h"
#include "model/text_align.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumeva;

// Every value of a family is written as its stored word and reads back as itself.
TEST(ValueWords, StoredWordsReadBackAsTheirValue)
{
    const std::pair<Colour, const char*> colours[] = {
        {Colour::black, "black"}, {Colour::white, "white"}, {Colour::transparent, "transparent"}};
    for (const auto& [c, word] : colours) {
        EXPECT_EQ(colour_name(c), word);
        // A fallback unlike the value shows that the word itself was read.
        EXPECT_EQ(parse_colour(Json(word), c == Colour::black ? Colour::white : Colour::black), c) << word;
    }
    // Black is also the result for unreadable input, so only the white row proves that the word
    // itself was read.
    for (const auto& [c, word] : {std::pair{TextColour::black, "black"}, std::pair{TextColour::white, "white"}}) {
        EXPECT_EQ(text_colour_name(c), word);
        EXPECT_EQ(parse_text_colour(Json(word)), c);
    }
    // Left is the default of parse_text_align; the center and right rows are the ones that show
    // real reading.
    for (const auto& [a, word] : {std::pair{TextAlign::left, "left"}, std::pair{TextAlign::center, "center"},
                                  std::pair{TextAlign::right, "right"}}) {
        EXPECT_EQ(text_align_name(a), word);
        EXPECT_EQ(parse_text_align(Json(word)), a);
    }
    // Here sans is the default, which leaves serif as the telling row.
    for (const auto& [f, word] : {std::pair{FontFamily::sans, "sans"}, std::pair{FontFamily::serif, "serif"}}) {
        EXPECT_EQ(font_family_name(f), word);
        EXPECT_EQ(parse_font_family(Json(word)), f);
    }
    const std::pair<BarcodeType, const char*> types[] = {{BarcodeType::code128, "CODE128"},
                                                         {BarcodeType::code39, "CODE39"},
                                                         {BarcodeType::ean13, "EAN13"},
                                                         {BarcodeType::ean8, "EAN8"},
                                                         {BarcodeType::itf, "ITF"}};
    // Ties the table to the full list of types: a type added to ALL_BARCODE_TYPES without a row
    // here fails at once.
    ASSERT_EQ(std::size(types), ALL_BARCODE_TYPES.size());
    for (const auto& [t, word] : types) {
        EXPECT_EQ(barcode_type_name(t), word);
        EXPECT_EQ(parse_barcode_type(Json(word)), t);
        // The key is a second spelling beside the stored word, in lower case, and has its own way
        // back. That lookup returns an optional, with no default type to hide a miss.
        EXPECT_EQ(barcode_type_of_key(barcode_type_key(t)), t);
    }
    // The names come from dither_name itself, so this proves only that writing and reading agree,
    // not which words are stored.
    for (Dither d : ALL_DITHERS) EXPECT_EQ(parse_dither(dither_name(d)), d) << dither_name(d);
}

TEST(ValueWords, ColoursTrimFoldAndFallBack)
{
    // "grey" appears with two fallbacks to show that the caller's choice is returned and not a
    // fixed colour. Trimming covers Unicode spaces too, here the no-break space and the
    // ideographic space. The German "schwarz" is not a known word, and an array is not unpacked
    // even if its one element is a valid colour.
    struct Case { Json value; Colour fallback; Colour expected; };
    const Case cases[] = {
        {"  White ", Colour::transparent, Colour::white},
        {"\u00a0BLACK\u3000", Colour::transparent, Colour::black},
        {"TRANSPARENT", Colour::black, Colour::transparent},
        {"grey", Colour::transparent, Colour::transparent},
        {"grey", Colour::black, Colour::black},
        {"schwarz", Colour::white, Colour::white},
        {"", Colour::transparent, Colour::transparent},
        {1, Colour::white, Colour::white},
        {Json(), Colour::black, Colour::black},
        {Json::array({"black"}), Colour::white, Colour::white},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_colour(c.value, c.fallback), c.expected) << c.value.dump();
}

TEST(ValueWords, TextColourIsWhiteOnlyWhenItSaysSo)
{
    // "transparent" is a valid Colour but not a text colour, so it ends up black like any unknown
    // word.
    struct Case { Json value; TextColour expected; };
    const Case cases[] = {
        {"WHITE", TextColour::white}, {" White\t", TextColour::white}, {"transparent", TextColour::black},
        {"weiß", TextColour::black},  {true, TextColour::black},       {Json(), TextColour::black},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_text_colour(c.value), c.expected) << c.value.dump();
}

TEST(ValueWords, AlignmentTakesTheGermanWordsAndDefaultsToLeft)
{
    // Case folding has to reach beyond ASCII: "RECHTSBÜNDIG" matches only if Ü folds to ü. The
    // spelling with UE is accepted as well. "centre" is no known word and falls to left, although
    // "center" is one.
    struct Case { Json value; TextAlign expected; };
    const Case cases[] = {
        {"Zentriert", TextAlign::center},     {" CENTER ", TextAlign::center},
        {"rechtsbündig", TextAlign::right},   {"RECHTSBÜNDIG", TextAlign::right},
        {"RECHTSBUENDIG", TextAlign::right},  {"\u00a0right", TextAlign::right},
        {"links", TextAlign::left},           {"justify", TextAlign::left},
        {"centre", TextAlign::left},          {0, TextAlign::left},
        {Json(), TextAlign::left},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_text_align(c.value), c.expected) << c.value.dump();
}

TEST(ValueWords, FontFamilyIsSerifOrSans)
{
    // The whole trimmed text has to match: "serif sans" begins with a valid word and still gives
    // sans. Accents are not stripped, so "sérif" is unknown.
    struct Case { Json value; FontFamily expected; };
    const Case cases[] = {
        {" Serif ", FontFamily::serif}, {"SERIF", FontFamily::serif}, {"mono", FontFamily::sans},
        {"sérif", FontFamily::sans},    {Json(), FontFamily::sans},   {5, FontFamily::sans},
        {"serif sans", FontFamily::sans}, {"", FontFamily::sans},      {"Arial", FontFamily::sans},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_font_family(c.value), c.expected) << c.value.dump();
}

TEST(ValueWords, BarcodeTypesFoldToCapitalsAndDefaultToCode128)
{
    // Only the outer spaces are trimmed. "EAN-13" keeps its hyphen, matches no word and becomes
    // code128; "code 128" gets the same type through the default, not by being recognised. The
    // dotless i in the last row has the capital I, so folding to upper case yields "ITF", where
    // folding to lower case would leave it unmatched.
    struct Case { Json value; BarcodeType expected; };
    const Case cases[] = {
        {"ean13", BarcodeType::ean13},     {" itf ", BarcodeType::itf},     {"Code39", BarcodeType::code39},
        {"ean8\u00a0", BarcodeType::ean8}, {"EAN-13", BarcodeType::code128}, {"qr", BarcodeType::code128},
        {"code 128", BarcodeType::code128}, {false, BarcodeType::code128},  {Json(), BarcodeType::code128},
        // Letters whose upper case is ASCII fold as well.
        {"\u0131tf", BarcodeType::itf},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_barcode_type(c.value), c.expected) << c.value.dump();
    // The keys are the lower-case words exactly; nothing else is one.
    for (const char* other : {"CODE128", " ean13", "ean-8", ""}) EXPECT_EQ(barcode_type_of_key(other), std::nullopt);
}

TEST(ValueWords, ShadingNamesTrimFoldAndDefaultToThreshold)
{
    // The hyphen is part of the name: "floyd steinberg" with a space is unknown and gives
    // Threshold, while spaces and tabs around a name do no harm.
    struct Case { const char* name; Dither expected; };
    const Case cases[] = {
        {" Floyd-Steinberg ", Dither::FloydSteinberg}, {"ATKINSON", Dither::Atkinson},
        {"Ordered\t", Dither::Ordered},                {"floyd steinberg", Dither::Threshold},
        {"sepia", Dither::Threshold},                  {"", Dither::Threshold},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_dither(c.name), c.expected) << c.name;
}
