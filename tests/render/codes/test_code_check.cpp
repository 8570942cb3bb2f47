// SPDX-License-Identifier: GPL-3.0-or-later
// The readability check reads each code back from the tag's 1-bit picture and
// tells why one does not read.
#include "check/code_check.h"
#include "check/code_reader.h"

#include "model/errors.h"
#include "model/layout_fields.h"
#include "render/scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// Builds a code that sits inside the tag from top to bottom: y is fixed at 20 and the heights used
// here go up to 70, so it ends at 90 of 128 pixels. That leaves x and the width to decide whether
// it is cut off. The last parameter is ignored unless type is "barcode".
LayoutObject code(const std::string& id, const std::string& type, const std::string& content, double x, double w,
                  double h, const std::string& barcode_type = "code128")
{
    LayoutObject obj;
    obj.id = id;
    // The kind word is dereferenced unchecked, so callers must pass one that parse_kind_word
    // knows, here "qr" or "barcode".
    obj.type = *parse_kind_word(type);
    obj.content = content;
    obj.x = x;
    obj.y = 20;
    obj.width = w;
    obj.height = h;
    obj.background = Colour::white;
    if (type == "barcode") {
        // value() throws on an unknown key, so a mistyped barcode type ends the test instead of
        // drawing some other symbology.
        obj.barcode_type = barcode_type_of_key(barcode_type).value();
        obj.text_size = 12;
        obj.show_text = true;
    }
    return obj;
}

// Fill and stroke are both black, so the rect is solid ink up to its edge. The tests use it in two
// ways: added after a code it covers it, added before a code it lies beneath it.
LayoutObject black_rect(double x, double y, double w, double h)
{
    LayoutObject obj;
    // The id is fixed, and each store in these tests holds at most one such rect.
    obj.id = "0000face";
    obj.type = ObjectType::RECT;
    obj.x = x;
    obj.y = y;
    obj.width = w;
    obj.height = h;
    obj.fill = Colour::black;
    obj.stroke = Colour::black;
    obj.stroke_width = 1;
    return obj;
}

// Draws one code per case, alone or with one rect on top, and compares the whole verdict: status,
// module width, content and the unreadable flag.
TEST(CodeCheck, VerdictPerCodeWithItsReasonAndModuleWidth)
{
    struct Case {
        const char* name;
        LayoutObject obj;
        // Added after the code, so it is drawn over it.
        std::optional<LayoutObject> in_front;
        CodeStatus status;
        // Whole pixels where the box has room for them, a fraction where it is too narrow, and 0
        // where no symbol is measured: fields, a wrong check digit or nothing drawn.
        double module_px;
        // The content the verdict reports, which may differ from the typed one: an EAN gains its
        // computed check digit, code 39 is put in capitals and outer spaces are dropped. A wrong
        // check digit stays as typed.
        std::string content;
    };
    const Case cases[] = {
        {"new barcode", code("c1", "barcode", "123456789012", 10, 140, 60), std::nullopt, CodeStatus::READABLE, 1,
         "123456789012"},
        {"wide barcode", code("c1", "barcode", "123456789012", 10, 250, 60), std::nullopt, CodeStatus::READABLE, 2,
         "123456789012"},
        {"EAN with its check digit", code("c1", "barcode", "400638133393", 10, 120, 60, "ean13"), std::nullopt,
         CodeStatus::READABLE, 1, "4006381333931"},
        {"code 39 in capitals", code("c1", "barcode", "ab-12", 10, 120, 60, "code39"), std::nullopt,
         CodeStatus::READABLE, 1, "AB-12"},
        {"Latin-1 code 128", code("c1", "barcode", "Größe 4", 10, 200, 60), std::nullopt, CodeStatus::READABLE, 1,
         "Größe 4"},
        {"below a pixel per module", code("c1", "barcode", "123456789012", 10, 100, 60), std::nullopt,
         CodeStatus::TOO_NARROW, 3.0 * 100 / 327, "123456789012"},
        {"bar over the middle", code("c1", "barcode", "123456789012", 10, 140, 60), black_rect(70, 10, 4, 70),
         CodeStatus::COVERED, 1, "123456789012"},
        {"rect beside it", code("c1", "barcode", "123456789012", 10, 140, 60), black_rect(200, 30, 40, 40),
         CodeStatus::READABLE, 1, "123456789012"},
        {"half off the tag", code("c1", "barcode", "123456789012", 220, 140, 60), std::nullopt, CodeStatus::CUT_OFF, 1,
         "123456789012"},
        {"wholly off the tag", code("c1", "barcode", "123456789012", 300, 140, 60), std::nullopt,
         CodeStatus::CUT_OFF, 1, "123456789012"},
        {"EAN typed with its right check digit", code("c1", "barcode", "4006381333931", 10, 120, 60, "ean13"),
         std::nullopt, CodeStatus::READABLE, 1, "4006381333931"},
        {"EAN typed with a wrong check digit", code("c1", "barcode", "4006989353724", 10, 120, 60, "ean13"),
         std::nullopt, CodeStatus::WRONG_CHECK_DIGIT, 0, "4006989353724"},
        {"EAN-8 typed with a wrong check digit", code("c1", "barcode", "96385071", 10, 120, 60, "ean8"),
         std::nullopt, CodeStatus::WRONG_CHECK_DIGIT, 0, "96385071"},
        // Bars scaled to 1.08 pixels a module read at the tag's own size, but no
        // enlargement reads them: their widths are lost.
        {"ITF scaled to its box", code("c1", "barcode", "12345678", 10, 100, 60, "itf"), std::nullopt,
         CodeStatus::TOO_NARROW, 2.0 * 100 / 186, "12345678"},
        // 1-pixel modules with whole quiet zones: a camera reads what a 1:1 read misses.
        {"EAN-8 with 1-pixel modules", code("c1", "barcode", "7518086", 10, 81, 60, "ean8"), std::nullopt,
         CodeStatus::READABLE, 1, "75180867"},
        {"ink in the quiet zone", code("c1", "barcode", "123456789012", 10, 140, 60), black_rect(20, 30, 3, 30),
         CodeStatus::QUIET_ZONE, 1, "123456789012"},
        {"EAN-13 without 12 digits", code("c1", "barcode", "12345", 10, 140, 60, "ean13"), std::nullopt,
         CodeStatus::NOT_DRAWN, 0, "12345"},
        {"new QR code", code("q1", "qr", "https://", 10, 70, 70), std::nullopt, CodeStatus::READABLE, 3,
         "https://"},
        {"tiny QR code", code("q1", "qr", "https://example.org/etikett", 10, 20, 20), std::nullopt,
         CodeStatus::TOO_NARROW, 20.0 / 31, "https://example.org/etikett"},
        {"QR code under a rect", code("q1", "qr", "https://", 10, 70, 70), black_rect(20, 30, 30, 30),
         CodeStatus::COVERED, 3, "https://"},
        {"empty QR code", code("q1", "qr", "  ", 10, 70, 70), std::nullopt, CodeStatus::NOT_DRAWN, 0, ""},
        // Fields are filled per row: outside a series there is nothing to read yet,
        // whether the type draws them as typed or as a placeholder.
        {"code 39 with a field", code("c1", "barcode", " A{{Nr}} ", 10, 160, 60, "code39"), std::nullopt,
         CodeStatus::FIELDS, 0, "A{{Nr}}"},
        {"EAN-13 with a field", code("c1", "barcode", "{{EAN}}", 10, 160, 60, "ean13"), std::nullopt,
         CodeStatus::FIELDS, 0, "{{EAN}}"},
        {"code 128 with a field", code("c1", "barcode", "{{Nr}}", 10, 160, 60), std::nullopt, CodeStatus::FIELDS, 0,
         "{{Nr}}"},
        {"QR code with a field", code("q1", "qr", "https://x/{{Nr}}", 10, 70, 70), std::nullopt,
         CodeStatus::FIELDS, 0, "https://x/{{Nr}}"},
        {"braces that are no field", code("c1", "barcode", "{{a.b}}", 10, 250, 60), std::nullopt,
         CodeStatus::READABLE, 1, "{{a.b}}"},
    };
    for (const auto& c : cases) {
        ObjectStore store;
        store.add_front(c.obj);
        if (c.in_front) store.add_front(*c.in_front);
        // Without a picture argument the check works from the store alone, so the rect on top has
        // to be taken from there too.
        const std::vector<CodeVerdict> verdicts = check_codes(store);
        // Stops the test before verdicts[0] is touched if the list is empty. It also shows that
        // the rect in front gets no verdict of its own.
        ASSERT_EQ(verdicts.size(), 1u) << c.name;
        const CodeVerdict& v = verdicts[0];
        EXPECT_EQ(v.id, c.obj.id) << c.name;
        // Compared as words, so a failure prints the two status names.
        EXPECT_EQ(code_status_text(v.status), code_status_text(c.status)) << c.name;
        // A tolerance is needed because the too narrow cases expect quotients such as 20 / 31.
        EXPECT_NEAR(v.module_px, c.module_px, 1e-9) << c.name;
        EXPECT_EQ(v.content, c.content) << c.name;
        // Fields still to be filled and codes not drawn count as unreadable too, not just codes
        // that fail to scan.
        EXPECT_EQ(v.unreadable(), c.status != CodeStatus::READABLE) << c.name;
    }
}

// Checks that a verdict can be traced back to its object, and how the German message is worded for
// each kind of code and status.
TEST(CodeCheck, OnlyCodesInRecordOrderAndTheMessage)
{
    ObjectStore store;
    store.add_front(black_rect(0, 0, 10, 10));
    store.add_front(code("q1", "qr", "https://", 200, 70, 70));
    // 22 characters in 140 pixels: a 15-character code 128 text of this kind already needs 220, so
    // this one must come out too narrow.
    store.add_front(code("c1", "barcode", "LUMEVA-Etikett-2026-12", 10, 140, 60));
    const std::vector<CodeVerdict> verdicts = check_codes(store);
    ASSERT_EQ(verdicts.size(), 2u);
    // The index is the object's place in the store, not in the verdict list. The rect holds 0, so
    // the codes report 1 and 2.
    EXPECT_EQ(verdicts[0].index, 1u);
    // A QR code has no barcode type, which is how a verdict tells the two kinds apart.
    EXPECT_EQ(verdicts[0].barcode_type, std::nullopt);
    EXPECT_EQ(verdicts[0].status, CodeStatus::READABLE);
    EXPECT_EQ(verdicts[1].index, 2u);
    EXPECT_EQ(verdicts[1].barcode_type, BarcodeType::code128);
    EXPECT_EQ(verdicts[1].status, CodeStatus::TOO_NARROW);
    EXPECT_EQ(unreadable_message(verdicts[1]), "Der Barcode „LUMEVA-Etikett-2026-…“ ist so nicht lesbar (zu schmal).");
    // The message depends on the verdict alone, so changing the status of a copy is enough to test
    // other wordings without drawing anything.
    CodeVerdict qr = verdicts[0];
    qr.status = CodeStatus::COVERED;
    EXPECT_EQ(unreadable_message(qr), "Der QR-Code „https://“ ist so nicht lesbar (verdeckt).");
    // Unfilled fields get a sentence of their own instead of a reason in brackets, since the
    // remedy is to fill them and not to change the code.
    qr.status = CodeStatus::FIELDS;
    EXPECT_EQ(unreadable_message(qr), "Der QR-Code „https://“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.");
    CodeVerdict barcode = verdicts[1];
    barcode.status = CodeStatus::FIELDS;
    EXPECT_EQ(unreadable_message(barcode),
              "Der Barcode „LUMEVA-Etikett-2026-…“ enthält Felder, die nicht gefüllt sind; eine Serie füllt sie je Zeile.");
    EXPECT_EQ(code_status_text(CodeStatus::FIELDS), "fields");
}

// The same placeholders give the status FIELDS when checked unfilled. Filling the layout from a
// table row first turns them into ordinary content that is judged like any other.
TEST(CodeCheck, ARowOfASeriesIsCheckedAsFilled)
{
    ObjectStore store;
    store.add_front(code("c1", "barcode", "{{Nr}}", 10, 180, 60, "code39"));
    // 95 pixels are less than the 109 an EAN-13 needs for 1-pixel modules, yet the box ends at 295
    // and so still fits the tag. Being too narrow is its one defect.
    store.add_front(code("c2", "barcode", "{{EAN}}", 200, 95, 60, "ean13"));
    const DataTable table{{"Nr", "EAN"}, {{"ab-12", "400638133393"}}, {2}};
    // Row 0 is the table's first data row; columns are matched to the fields by the names Nr and
    // EAN.
    const std::vector<CodeVerdict> verdicts = check_codes(fill_layout_fields(store, table, 0));
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_EQ(verdicts[0].status, CodeStatus::READABLE);
    EXPECT_EQ(verdicts[0].content, "AB-12");
    EXPECT_EQ(verdicts[1].status, CodeStatus::TOO_NARROW);  // the filled EAN is checked as any other
    EXPECT_EQ(verdicts[1].content, "4006381333931");
}

// Code 39 has no underscore, so the encoder refuses "a_b". Depending on the call, that surfaces as
// an exception or as a verdict.
TEST(CodeCheck, ContentTheEncoderRefusesIsTheDrawingFailure)
{
    ObjectStore store;
    store.add_front(code("c1", "barcode", "a_b", 10, 140, 60, "code39"));
    EXPECT_THROW(check_codes(store), LumevaError);
    // Checked on the picture drawn without it, the code is one not drawn (the
    // composition names it), shown with its content as typed.
    std::vector<ObjectProblem> problems;
    // With a problem list, composing records the refused object there and still returns a picture,
    // where the call above throws.
    const RgbImage picture = compose_scene(store, nullptr, problems);
    ASSERT_EQ(problems.size(), 1u);
    const auto verdicts = check_codes(store, picture);
    ASSERT_EQ(verdicts.size(), 1u);
    EXPECT_EQ(verdicts[0].status, CodeStatus::NOT_DRAWN);
    // The type comes from the object, so it is known even though no symbol was made.
    EXPECT_EQ(verdicts[0].barcode_type, BarcodeType::code39);
    EXPECT_EQ(verdicts[0].content, "a_b");
    EXPECT_EQ(verdicts[0].module_px, 0);
}

}  // namespace

// Runs each code inverted on different backgrounds. INVISIBLE must be reported exactly when the
// light bars have no black around them.
TEST(CodeCheck, AnInvertedCodeWithoutBlackBehindItIsInvisible)
{
    // Light bars show only on black: on a white or clear background over the
    // white tag nothing is drawn, whatever else is wrong with the code.
    struct Case {
        const char* name;
        LayoutObject obj;
        // Replaces the white background that code() sets.
        Colour background;
        bool black_behind;
        bool invisible;
    };
    // The 100 pixel case would be TOO_NARROW if it were not inverted; being invisible takes
    // precedence over that.
    const Case cases[] = {
        {"barcode on white", code("c1", "barcode", "123456789012", 10, 140, 60), Colour::white, false, true},
        {"barcode on clear", code("c1", "barcode", "123456789012", 10, 140, 60), Colour::transparent, false, true},
        {"too narrow on white", code("c1", "barcode", "123456789012", 10, 100, 60), Colour::white, false, true},
        {"QR code on white", code("q1", "qr", "https://", 10, 70, 70), Colour::white, false, true},
        {"barcode on black", code("c1", "barcode", "123456789012", 10, 140, 60), Colour::black, false, false},
        {"QR code on black", code("q1", "qr", "https://", 10, 70, 70), Colour::black, false, false},
        {"clear over a black rect", code("c1", "barcode", "123456789012", 10, 140, 60), Colour::transparent, true, false},
        // A white background hides what lies beneath.
        {"white over a black rect", code("c1", "barcode", "123456789012", 10, 140, 60), Colour::white, true, true},
    };
    for (const Case& c : cases) {
        LayoutObject obj = c.obj;
        obj.invert = true;
        obj.background = c.background;
        ObjectStore store;
        // Covers the whole 296 × 128 tag and is added first, so it lies beneath the code and shows
        // through a clear background.
        if (c.black_behind) store.add_front(black_rect(0, 0, 296, 128));
        store.add_front(obj);
        const CodeVerdict v = check_codes(store).at(0);
        // Compares two truth values, so a visible code that is wrongly called invisible fails as
        // well.
        EXPECT_EQ(v.status == CodeStatus::INVISIBLE, c.invisible) << c.name << ": " << code_status_text(v.status);
        if (c.invisible) {
            EXPECT_EQ(code_status_text(v.status), "invisible");
            EXPECT_NE(unreadable_message(v).find("(unsichtbar: weiß auf weiß)"), std::string::npos) << c.name;
        } else if (code_decoder_available()) {
            // Light on dark reads as a scanner reads it; its quiet zone is dark.
            EXPECT_EQ(v.status, CodeStatus::READABLE) << c.name << ": " << code_status_text(v.status);
        }
    }
}

// Covers both EAN lengths, each typed with the right check digit, with a wrong one and without
// any.
TEST(CodeCheck, AnEanIsReadAsTypedOrWithItsComputedCheckDigitAWrongOneIsReported)
{
    struct Case {
        const char* type;
        const char* typed;
        CodeStatus status;
        const char* content;
        // The corrected number, filled in just for a wrong check digit and empty otherwise.
        const char* right;
    };
    // For 400698935372 the digits weighted 1 and 3 in turn add up to 34 + 3 × 22 = 100, so the
    // check digit is 0 and a typed 4 is wrong. For 9638507 the weights start with 3: 3 × 24 + 14 =
    // 86, and 4 is missing to reach 90.
    const Case cases[] = {
        {"ean13", "4006989353720", CodeStatus::READABLE, "4006989353720", ""},
        {"ean13", "4006989353724", CodeStatus::WRONG_CHECK_DIGIT, "4006989353724", "4006989353720"},
        {"ean13", "400698935372", CodeStatus::READABLE, "4006989353720", ""},
        {"ean8", "96385074", CodeStatus::READABLE, "96385074", ""},
        {"ean8", "96385071", CodeStatus::WRONG_CHECK_DIGIT, "96385071", "96385074"},
        {"ean8", "9638507", CodeStatus::READABLE, "96385074", ""},
    };
    for (const Case& c : cases) {
        ObjectStore store;
        store.add_front(code("c1", "barcode", c.typed, 10, 140, 60, c.type));
        const CodeVerdict v = check_codes(store).at(0);
        EXPECT_EQ(code_status_text(v.status), code_status_text(c.status)) << c.typed;
        EXPECT_EQ(v.content, c.content) << c.typed;
        EXPECT_EQ(v.right_content, c.right) << c.typed;
    }
}

TEST(CodeCheck, AWrongCheckDigitNamesTheRightCode)
{
    ObjectStore store;
    // The outer spaces must not count as content: 13 digits are still recognised, and the message
    // shows them without the spaces.
    store.add_front(code("c1", "barcode", " 4006989353724 ", 10, 120, 60, "ean13"));
    const CodeVerdict v = check_codes(store).at(0);
    EXPECT_EQ(v.status, CodeStatus::WRONG_CHECK_DIGIT);
    EXPECT_TRUE(v.unreadable());
    EXPECT_EQ(v.right_content, "4006989353720");
    EXPECT_EQ(code_status_text(v.status), "wrong_check_digit");
    // This status has its own wording, which gives both numbers in full so that the user can
    // compare them.
    EXPECT_EQ(unreadable_message(v), "Prüfziffer falsch: 4006989353724, richtig wäre 4006989353720.");
}
