// SPDX-License-Identifier: GPL-3.0-or-later
// The barcode content filter and the missing-digits count.
#include "model/barcode_content.h"

#include <gtest/gtest.h>

using namespace lumeva;

namespace {

struct FilterCase {
    const char* type;
    std::string typed;
    std::string kept;
};

TEST(FilterBarcodeContent, KeepsWhatTheTypeCanEncode)
{
    const FilterCase cases[] = {
        // EAN: digits only, at most 13 / 8 (the check digit stays as typed); other
        // scripts' digits count and stay as written.
        {"ean13", "12a3", "123"},
        {"ean13", "4006381333931", "4006381333931"},
        {"ean13", "4006381333937", "4006381333937"},         // a wrong check digit is kept too
        {"ean13", "40063813339315", "4006381333931"},        // a 14th digit is dropped
        {"ean13", "4006 3813 3393 1", "4006381333931"},      // pasted with blanks
        {"ean13", "abc123def", "123"},
        {"ean13", "\xD9\xA4\xD9\xA0" "7", "\xD9\xA4\xD9\xA0" "7"},  // Arabic-Indic 4, 0
        {"ean13", "x\xC2\xB2y", "\xC2\xB2"},                 // superscript two is a digit
        {"ean13", "½ Ⅻ", ""},                                // numeric, but not digits
        {"ean8", "96385074", "96385074"},
        {"ean8", "963850745", "96385074"},
        {"ean8", "", ""},
        // ITF: any number of digits.
        {"itf", "12-34 567", "1234567"},
        {"itf", "00000000000000000000001", "00000000000000000000001"},
        // Code 39: capitals and the 43 characters.
        {"code39", "abc-1.2 $/+%", "ABC-1.2 $/+%"},
        {"code39", "*A*#_b", "AB"},
        {"code39", "Straße ﬁx", "STRASSE FIX"},
        {"code39", "Grün", "GRN"},
        // Code 128 (and any other type): printable ASCII only; blanks stay.
        {"code128", "a\tb\nc  ~", "abc  ~"},
        {"code128", "Größe €5\x7F", "Gre 5"},
        {"qrcode", "x\ty", "xy"},
        // Fields stay whole for a series to fill; only the text around them is filtered.
        {"ean13", "{{EAN}}", "{{EAN}}"},
        {"ean13", "Nr {{ Artikel Nr }}-x5", "{{ Artikel Nr }}5"},
        {"itf", "{{a.b}}12{{Größe}}", "12{{Größe}}"},      // {{a.b}} is no field
        {"code39", "a_{{Nr}}*b", "A{{Nr}}B"},
        {"code128", "\t{{Ort}}€", "{{Ort}}"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(filter_barcode_content(c.type, c.typed), c.kept) << c.type << " \"" << c.typed << "\"";
        // Filtering what was kept changes nothing, so refiltering the entry is harmless.
        EXPECT_EQ(filter_barcode_content(c.type, c.kept), c.kept) << c.type;
    }
}

TEST(MissingBarcodeDigits, CountsTheDigitsAnEanStillLacks)
{
    const std::tuple<const char*, std::string, int, std::string> cases[] = {
        {"ean13", "", 12, "12 fehlend"},
        {"ean13", "123", 9, "9 fehlend"},
        {"ean13", "abc123", 9, "9 fehlend"},
        {"ean13", "4006381333931", 0, ""},   // more than 12 counts as 12
        {"ean13", "400638133393", 0, ""},
        {"ean8", "12", 5, "5 fehlend"},
        {"ean8", "1234567", 0, ""},
        {"code128", "", 0, ""},
        {"itf", "1", 0, ""},
        // Content with fields is filled per row: no digits are missing yet.
        {"ean13", "{{EAN}}", 0, "je Zeile gefüllt"},
        {"ean8", "12{{Rest}}", 0, "je Zeile gefüllt"},
        {"code39", "{{Nr}}", 0, "je Zeile gefüllt"},
        {"ean13", "{{a.b}}", 12, "12 fehlend"},
    };
    for (const auto& [type, content, missing, label] : cases) {
        EXPECT_EQ(missing_barcode_digits(type, content), missing) << type << " " << content;
        EXPECT_EQ(missing_barcode_digits_label(type, content), label) << type << " " << content;
    }
}

TEST(WrongCheckDigit, OnlyAFullEanWhoseLastDigitIsNotItsCheckDigit)
{
    struct Case {
        const char* type;
        std::string content;
        const char* right;  // nullptr: nothing wrong
    };
    const Case cases[] = {
        {"ean13", "4006989353724", "4006989353720"},
        {"ean13", "4006989353720", nullptr},
        {"ean13", "400698935372", nullptr},                 // no check digit typed: it is computed
        {"ean13", "4006 9893 5372 4", "4006989353720"},
        {"ean13", "40069893537201", nullptr},               // digits beyond the 13th do not count
        {"ean13", "40069893537241", "4006989353720"},
        {"ean13", "\xD9\xA4" "006989353724", "4006989353720"},  // Arabic-Indic 4 counts as 4
        {"ean13", "{{EAN}}4006989353724", nullptr},        // a series fills it first
        {"ean8", "96385074", nullptr},
        {"ean8", "96385071", "96385074"},
        {"ean8", "9638507", nullptr},
        {"ean8", "75180867", nullptr},
        {"ean8", "75180862", "75180867"},
        {"itf", "4006989353724", nullptr},
        {"code128", "4006989353724", nullptr},
    };
    for (const Case& c : cases) {
        const auto wrong = wrong_check_digit(c.type, c.content);
        ASSERT_EQ(wrong.has_value(), c.right != nullptr) << c.type << " " << c.content;
        if (!wrong) continue;
        EXPECT_EQ(wrong->right, c.right) << c.content;
        EXPECT_EQ(wrong->typed.size(), wrong->right.size());
    }
    EXPECT_EQ(wrong_check_digit_message(*wrong_check_digit("ean13", "4006989353724")),
              "Prüfziffer falsch: 4006989353724, richtig wäre 4006989353720.");
    // The check digits of the examples in GS1's own tables.
    EXPECT_EQ(gs1_check_digit("400638133393"), '1');
    EXPECT_EQ(gs1_check_digit("9638507"), '4');
    EXPECT_EQ(gs1_check_digit("000000000000"), '0');
}

TEST(KeepDigits, InOrderUpToTheCount)
{
    EXPECT_EQ(keep_digits("a1b2c3d4", 3), "123");
    EXPECT_EQ(keep_digits("a1b2c3d4"), "1234");
    EXPECT_EQ(keep_digits("a1b2", 0), "");
    EXPECT_EQ(keep_digits("\xB2\xB3 9"), "9");  // stray bytes are not the Latin-1 superscripts
}

}  // namespace
