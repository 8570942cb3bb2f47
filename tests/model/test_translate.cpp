// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/translate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace lumeva;

// Pins down how message texts are built: numbered markers are filled in, source texts pass through
// an exchangeable translator, and decimals are rounded and given the mark of the language. The
// translator is shared state that outlives a test, and decimal_text uses it too. A test that
// installs one therefore sets it back to nullptr at its end, or later tests in the same process
// would see its texts.
TEST(Translate, FillsNumberedMarkersAndLeavesTheRest)
{
    struct Case {
        const char* pattern;
        std::initializer_list<std::string_view> args;
        const char* want;
    };
    const Case cases[] = {
        {"Zeile %1 von %2", {"3", "50"}, "Zeile 3 von 50"},
        {"%2 vor %1", {"a", "b"}, "b vor a"},
        {"%1%1", {"x"}, "xx"},
        {"100 % sicher, %3 fehlt", {"a"}, "100 % sicher, %3 fehlt"},
        {"am Ende %", {}, "am Ende %"},
        {"%1", {"%2"}, "%2"},  // an argument is not read for markers
    };
    for (const Case& c : cases) EXPECT_EQ(fill_text(c.pattern, c.args), c.want) << c.pattern;
}

TEST(Translate, UsesTheInstalledTranslatorOrTheGermanSource)
{
    EXPECT_EQ(tr_text("Test", "Fehler"), "Fehler");
    set_text_translator([](const char* context, const char* source) -> std::string {
        // Only this pair of context and source is translated; other sources come back unchanged,
        // as "Gesendet" shows below.
        if (std::strcmp(context, "Test") == 0 && std::strcmp(source, "Fehler") == 0) return "Error";
        return source;
    });
    EXPECT_EQ(tr_text("Test", "Fehler"), "Error");
    EXPECT_EQ(tr_text("Test", "Gesendet"), "Gesendet");
    set_text_translator(nullptr);
    EXPECT_EQ(tr_text("Test", "Fehler"), "Fehler");
}

TEST(Translate, DecimalsRoundAndTakeTheMarkOfTheMessagesLanguage)
{
    // 3.65 is stored slightly below its written value, yet has to give "3,7", so cutting the exact
    // binary value to one decimal would not do. -0.04 rounds to zero and loses its sign, and with
    // no decimals 7.5 becomes "8" without a mark.
    const struct {
        double value;
        int decimals;
        const char* german;
    } cases[] = {
        {3.65, 1, "3,7"},   {3.64, 1, "3,6"}, {12.04, 1, "12,0"},  {0, 1, "0,0"},
        {0.05, 2, "0,05"},  {-0.25, 2, "-0,25"}, {-0.04, 1, "0,0"}, {7.5, 0, "8"},
        {std::numeric_limits<double>::quiet_NaN(), 1, "0,0"}, {std::numeric_limits<double>::infinity(), 1, "0,0"},
        {1e300, 1, "0,0"},  // too large to count in tenths: shown as nothing rather than garbage
    };
    for (const auto& c : cases) EXPECT_EQ(decimal_text(c.value, c.decimals), c.german) << c.value;
    // The mark is a text of the catalogue, so a translation brings its own.
    set_text_translator([](const char* context, const char* source) -> std::string {
        return std::strcmp(context, "Number") == 0 ? "." : source;
    });
    EXPECT_EQ(decimal_text(3.65, 1), "3.7");
    EXPECT_EQ(decimal_text(-0.25, 2), "-0.25");
    set_text_translator(nullptr);
}
