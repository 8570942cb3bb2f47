// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor saves follows the layout file's JSON Schema: a layout with
// every kind of object, its settings changed through the panels' commands.
#include "app_fixture.h"

#include "model/file_io.h"

#include <QImage>
#include <QProcess>

namespace lumeva::test {
namespace {

TEST(SavedLayoutSchema, EveryKindWithChangedSettingsFollowsTheSchema)
{
    QTemporaryDir dir;
    Harness h;
    App& a = *h.app;

    a.add_textfield();
    a.set_free_align("zentriert");
    a.toggle_bold();
    a.toggle_font_family();
    a.toggle_text_color();
    a.add_textfield();
    change_selected(a, [](LayoutObject& o) { o.text = ""; });  // an empty text still has a size of at least 1
    a.add_rectangle_object();
    a.rect_toggle_fill();
    a.rect_stroke_change(-2);
    click(a, "btn_common_rotate_left");
    a.add_qr_object();
    a.qr_toggle_invert();
    a.add_barcode_object();
    a.apply_barcode_type("ean13");
    a.barcode_toggle_background();

    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    h.dialogs->file_answers.push_back(dir.filePath("p.png"));
    a.load_image();
    a.image_set_dither(2);
    a.image_set_threshold(77);
    a.image_flip_vertical();
    a.add_rectangle_object();
    change_selected(a, [](LayoutObject& o) { o.x = -40; });

    h.dialogs->file_answers.push_back(dir.filePath("all.lumeva"));
    ASSERT_TRUE(a.save_layout());
    ASSERT_EQ(a.document().store().size(), 7u);
    // The changed settings reached the file, so the schema sees them.
    const std::string text = read_file_text(dir.filePath("all.lumeva").toStdString(), 1 << 20);
    for (const char* written : {"\"align\": \"center\"", "\"font_family\": \"serif\"", "\"rotation\": 359",
                                "\"barcode_type\": \"EAN13\"", "\"dither\": \"atkinson\"", "\"threshold\": 77",
                                "\"x\": -40"})
        EXPECT_NE(text.find(written), std::string::npos) << written;

    QProcess check;
    check.start(LUMEVA_SCHEMA_PYTHON, {LUMEVA_SCHEMA_SCRIPT, "validate", LUMEVA_LAYOUT_SCHEMA, dir.filePath("all.lumeva")});
    if (!check.waitForStarted()) GTEST_SKIP() << "no python3 to run the schema check";
    ASSERT_TRUE(check.waitForFinished(60000));
    if (check.exitCode() == 77) GTEST_SKIP() << "python3-jsonschema is missing";
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace lumeva::test
