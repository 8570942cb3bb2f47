// SPDX-License-Identifier: GPL-3.0-or-later
// What the editor saves follows the layout file's JSON Schema: a layout with
// every kind of object, its settings changed through the panels' controls.
#include "app_fixture.h"

#include "model/file_io.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QProcess>
#include <QSlider>
#include <QTest>

namespace lumeva::test {
namespace {

TEST(SavedLayoutSchema, EveryKindWithChangedSettingsFollowsTheSchema)
{
    QTemporaryDir dir;
    Harness h;
    App& a = *h.app;

    a.add_textfield();
    for (const char* button : {"btn_align_center", "btn_bold", "btn_font_family", "btn_text_color"}) click(a, button);
    // With a fixed box that wraps, its lines in the middle.
    QTest::mouseClick(part<QCheckBox>(a, "box_check"), Qt::LeftButton);
    auto* fit = part<QComboBox>(a, "fit_choice");
    emit fit->activated(fit->findText("Umbrechen"));
    click(a, "btn_valign_middle");
    a.add_textfield();
    change_selected(a, [](LayoutObject& o) { o.text = ""; });  // an empty text still has a size of at least 1
    a.add_rectangle_object();
    click(a, "btn_rect_fill");
    click(a, "btn_rect_stroke_thinner");
    click(a, "btn_rect_stroke_thinner");
    click(a, "btn_common_rotate_left");
    a.add_qr_object();
    click(a, "btn_qr_invert");
    a.add_barcode_object();
    auto* type_menu = part<QComboBox>(a, "barcode_type_menu");
    emit type_menu->activated(type_menu->findText("ean13"));
    click(a, "btn_barcode_background");

    QImage picture(5, 3, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 20, 30, 128));
    ASSERT_TRUE(picture.save(dir.filePath("p.png")));
    h.dialogs->file_answers.push_back(dir.filePath("p.png"));
    a.load_image();
    emit part<QComboBox>(a, "image_dither")->activated(2);
    part<QSlider>(a, "image_threshold")->setValue(77);
    click(a, "btn_image_flip_v");
    a.add_rectangle_object();
    change_selected(a, [](LayoutObject& o) { o.x = -40; });

    h.dialogs->file_answers.push_back(dir.filePath("all.lumeva"));
    ASSERT_TRUE(a.save_layout());
    ASSERT_EQ(a.document().store().size(), 7u);
    // The changed settings reached the file, so the schema sees them.
    const std::string text = read_file_text(dir.filePath("all.lumeva").toStdString(), 1 << 20);
    for (const char* written : {"\"align\": \"center\"", "\"font_family\": \"serif\"", "\"rotation\": 359",
                                "\"barcode_type\": \"EAN13\"", "\"dither\": \"atkinson\"", "\"threshold\": 77",
                                "\"x\": -40", "\"box_width\"", "\"fit\": \"wrap\"", "\"valign\": \"middle\""})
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
