#include "model/translate.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lumeva;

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
        if (std::strcmp(context, "Test") == 0 && std::strcmp(source, "Fehler") == 0) return "Error";
        return source;
    });
    EXPECT_EQ(tr_text("Test", "Fehler"), "Error");
    EXPECT_EQ(tr_text("Test", "Gesendet"), "Gesendet");
    set_text_translator(nullptr);
    EXPECT_EQ(tr_text("Test", "Fehler"), "Fehler");
}
