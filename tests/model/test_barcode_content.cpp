// SPDX-License-Identifier: GPL-3.0-or-later
// The barcode content filter and the missing-digits count.
#include "model/barcode_content.h"

#include <gtest/gtest.h>

using namespace lumeva;

namespace {

struct FilterCase {
    BarcodeType type;
    std::string typed;
    std::string kept;
};

TEST(FilterBarcodeContent, KeepsWhatTheTypeCanEncode)
{
    const FilterCase cases[] = {
        // EAN: digits only, at most 13 / 8 (the check digit stays as typed); other
        // scripts' digits count and stay as written.
        {BarcodeType::ean13, "12a3", "123"},
        {BarcodeType::ean13, "4006381333931", "4006381333931"},
        {BarcodeType::ean13, "4006381333937", "4006381333937"},         // a wrong check digit is kept too
        {BarcodeType::ean13, "40063813339315", "4006381333931"},        // a 14th digit is dropped
        {BarcodeType::ean13, "4006 3813 3393 1", "4006381333931"},      // pasted with blanks
        {BarcodeType::ean13, "abc123def", "123"},
        {BarcodeType::ean13, "\xD9\xA4\xD9\xA0" "7", "\xD9\xA4\xD9\xA0" "7"},  // Arabic-Indic 4, 0
        {BarcodeType::ean13, "x\xC2\xB2y", "\xC2\xB2"},                 // superscript two is a digit
        {BarcodeType::ean13, "½ Ⅻ", ""},                                // numeric, but not digits
        {BarcodeType::ean8, "96385074", "96385074"},
        {BarcodeType::ean8, "963850745", "96385074"},
        {BarcodeType::ean8, "", ""},
        // ITF: any number of digits.
        {BarcodeType::itf, "12-34 567", "1234567"},
        {BarcodeType::itf, "00000000000000000000001", "00000000000000000000001"},
        // Code 39: capitals and the 43 characters.
        {BarcodeType::code39, "abc-1.2 $/+%", "ABC-1.2 $/+%"},
        {BarcodeType::code39, "*A*#_b", "AB"},
        {BarcodeType::code39, "Straße ﬁx", "STRASSE FIX"},
        {BarcodeType::code39, "Grün", "GRN"},
        // Code 128: printable ASCII only; blanks stay.
        {BarcodeType::code128, "a\tb\nc  ~", "abc  ~"},
        {BarcodeType::code128, "Größe €5\x7F", "Gre 5"},
        // Fields stay whole for a series to fill; only the text around them is filtered.
        {BarcodeType::ean13, "{{EAN}}", "{{EAN}}"},
        {BarcodeType::ean13, "Nr {{ Artikel Nr }}-x5", "{{ Artikel Nr }}5"},
        {BarcodeType::itf, "{{a.b}}12{{Größe}}", "12{{Größe}}"},      // {{a.b}} is no field
        {BarcodeType::code39, "a_{{Nr}}*b", "A{{Nr}}B"},
        {BarcodeType::code128, "\t{{Ort}}€", "{{Ort}}"},
    };
    for (const FilterCase& c : cases) {
        EXPECT_EQ(filter_barcode_content(c.type, c.typed), c.kept) << barcode_type_key(c.type) << " \"" << c.typed << "\"";
        // Filtering what was kept changes nothing, so refiltering the entry is harmless.
        EXPECT_EQ(filter_barcode_content(c.type, c.kept), c.kept) << barcode_type_key(c.type);
    }
}

TEST(MissingBarcodeDigits, CountsTheDigitsAnEanStillLacks)
{
    const std::tuple<BarcodeType, std::string, int, std::string> cases[] = {
        {BarcodeType::ean13, "", 12, "12 fehlend"},
        {BarcodeType::ean13, "123", 9, "9 fehlend"},
        {BarcodeType::ean13, "abc123", 9, "9 fehlend"},
        {BarcodeType::ean13, "4006381333931", 0, ""},   // more than 12 counts as 12
        {BarcodeType::ean13, "400638133393", 0, ""},
        {BarcodeType::ean8, "12", 5, "5 fehlend"},
        {BarcodeType::ean8, "1234567", 0, ""},
        {BarcodeType::code128, "", 0, ""},
        {BarcodeType::itf, "1", 0, ""},
        // Content with fields is filled per row: no digits are missing yet.
        {BarcodeType::ean13, "{{EAN}}", 0, "je Zeile gefüllt"},
        {BarcodeType::ean8, "12{{Rest}}", 0, "je Zeile gefüllt"},
        {BarcodeType::code39, "{{Nr}}", 0, "je Zeile gefüllt"},
        {BarcodeType::ean13, "{{a.b}}", 12, "12 fehlend"},
    };
    for (const auto& [type, content, missing, label] : cases) {
        EXPECT_EQ(missing_barcode_digits(type, content), missing) << barcode_type_key(type) << " " << content;
        EXPECT_EQ(missing_barcode_digits_label(type, content), label) << barcode_type_key(type) << " " << content;
    }
}

TEST(WrongCheckDigit, OnlyAFullEanWhoseLastDigitIsNotItsCheckDigit)
{
    struct Case {
        BarcodeType type;
        std::string content;
        const char* right;  // nullptr: nothing wrong
    };
    const Case cases[] = {
        {BarcodeType::ean13, "4006989353724", "4006989353720"},
        {BarcodeType::ean13, "4006989353720", nullptr},
        {BarcodeType::ean13, "400698935372", nullptr},                 // no check digit typed: it is computed
        {BarcodeType::ean13, "4006 9893 5372 4", "4006989353720"},
        {BarcodeType::ean13, "40069893537201", nullptr},               // digits beyond the 13th do not count
        {BarcodeType::ean13, "40069893537241", "4006989353720"},
        {BarcodeType::ean13, "\xD9\xA4" "006989353724", "4006989353720"},  // Arabic-Indic 4 counts as 4
        {BarcodeType::ean13, "{{EAN}}4006989353724", nullptr},        // a series fills it first
        {BarcodeType::ean8, "96385074", nullptr},
        {BarcodeType::ean8, "96385071", "96385074"},
        {BarcodeType::ean8, "9638507", nullptr},
        {BarcodeType::ean8, "75180867", nullptr},
        {BarcodeType::ean8, "75180862", "75180867"},
        {BarcodeType::itf, "4006989353724", nullptr},
        {BarcodeType::code128, "4006989353724", nullptr},
    };
    for (const Case& c : cases) {
        const auto wrong = wrong_check_digit(c.type, c.content);
        ASSERT_EQ(wrong.has_value(), c.right != nullptr) << barcode_type_key(c.type) << " " << c.content;
        if (!wrong) continue;
        EXPECT_EQ(wrong->right, c.right) << c.content;
        EXPECT_EQ(wrong->typed.size(), wrong->right.size());
    }
    EXPECT_EQ(wrong_check_digit_message(*wrong_check_digit(BarcodeType::ean13, "4006989353724")),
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
