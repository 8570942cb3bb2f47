// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/language.h"

#include <gtest/gtest.h>

namespace lumeva {
namespace {

// The expected values show that the first German or English entry of the preference list decides,
// and that a list with neither, or an empty one, gives English. Region suffixes and letter case do
// not matter, but "dex" must not pass for "de".
TEST(Language, GermanOnlyWhenGermanComesBeforeEnglish)
{
    struct Case {
        QStringList ui_languages;
        Language expected;
    };
    const Case cases[] = {
        {{"de-DE", "de-Latn-DE", "de"}, Language::German},
        {{"de_AT"}, Language::German},
        {{"DE"}, Language::German},
        {{"fr", "fr-FR", "de", "de-DE"}, Language::German},  // LANGUAGE=fr:de
        {{"en-US", "en"}, Language::English},
        {{"en", "de"}, Language::English},
        {{"fr-FR"}, Language::English},
        {{"C"}, Language::English},  // no language set at all
        {{}, Language::English},
        {{"dex"}, Language::English},
    };
    for (const Case& c : cases) EXPECT_EQ(language_for(c.ui_languages), c.expected) << c.ui_languages.join(',').toStdString();
}

}  // namespace
}  // namespace lumeva
