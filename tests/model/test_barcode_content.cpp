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
        // EAN: digits only, at most 12 / 7; other scripts' digits count and stay as written.
        {"ean13", "12a3", "123"},
        {"ean13", "4006381333931", "400638133393"},          // a 13th digit is dropped
        {"ean13", "4006 3813 3393 1", "400638133393"},       // pasted with blanks
        {"ean13", "abc123def", "123"},
        {"ean13", "\xD9\xA4\xD9\xA0" "7", "\xD9\xA4\xD9\xA0" "7"},  // Arabic-Indic 4, 0
        {"ean13", "x\xC2\xB2y", "\xC2\xB2"},                 // superscript two is a digit
        {"ean13", "½ Ⅻ", ""},                                // numeric, but not digits
        {"ean8", "96385074", "9638507"},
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

TEST(KeepDigits, InOrderUpToTheCount)
{
    EXPECT_EQ(keep_digits("a1b2c3d4", 3), "123");
    EXPECT_EQ(keep_digits("a1b2c3d4"), "1234");
    EXPECT_EQ(keep_digits("a1b2", 0), "");
    EXPECT_EQ(keep_digits("\xB2\xB3 9"), "9");  // stray bytes are not the Latin-1 superscripts
}

}  // namespace
