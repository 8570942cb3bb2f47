// SPDX-License-Identifier: GPL-3.0-or-later
// A layout with objects that cannot be drawn, in the window: it opens, the
// objects show as dashed frames with their reason, and what leaves the window
// (a send, an exported PNG) is asked for first and goes without them.
#include "app_fixture.h"
#include "test_pictures.h"

#include "model/base64.h"
#include "model/file_io.h"
#include "model/layout_file.h"
#include "render/png.h"
#include "render/tag_bitmap.h"

#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>

namespace lumeva::test {
namespace {

const std::string QR_TOO_LONG(3000, 'a');

const char* const QR_MESSAGE = "QR-Code 1 kann nicht gezeichnet werden: Der QR-Code-Inhalt ist zu lang: 3000 Byte "
                               "passen in keine QR-Code-Version (höchstens Version 40, Fehlerkorrektur M).";
std::string picture_message()
{
    return std::string("Bild 1 kann nicht gelesen werden: ") + damaged_pictures().front().reason;
}

struct ObjectProblemsWindow : ::testing::Test {
    QTemporaryDir dir;
    Harness h{Harness::all_facilities(), Harness::built_assets(), {"R1"}};
    App& a = *h.app;

    std::filesystem::path path(const char* name) const { return dir.filePath(name).toStdString(); }

    // A rectangle that draws; then, when asked, a damaged picture and a QR code
    // one over any capacity, both over the rectangle.
    std::filesystem::path write_layout(const char* name, bool picture, bool qr)
    {
        std::string objects = R"({"type": "rect", "x": 150, "y": 10, "width": 60, "height": 40, "fill": "black"})";
        if (picture)
            objects += R"(, {"type": "image", "x": 140, "y": 0, "width": 40, "height": 40, "image_base64": ")" +
                       base64_encode(*damaged_pictures().front().bytes) + "\"}";
        if (qr)
            objects += R"(, {"type": "qr", "x": 10, "y": 20, "width": 80, "height": 80, "content": ")" + QR_TOO_LONG +
                       "\"}";
        const auto file = path(name);
        write_file_atomic(file, R"({"format": "lumeva-layout", "version": 2, "objects": [)" + objects + "]}");
        return file;
    }

    // The object of that kind in the window's layout.
    std::string id_of(ObjectKind kind) const
    {
        for (const LayoutObject& o : a.document().store().objects())
            if (o.type == kind) return o.id;
        ADD_FAILURE() << "no such object";
        return {};
    }

    // The layout's tag picture with only the objects that draw.
    RgbImage without_problems() const
    {
        ObjectStore rest = a.document().store();
        for (const ObjectProblem& p : a.preview().problems()) rest.remove(p.id);
        return compose_scene(rest);
    }
};

TEST_F(ObjectProblemsWindow, ALayoutThatReadsOpensWithItsReasonShownAndSavesWhole)
{
    const auto file = write_layout("qr.lumeva", false, true);
    ASSERT_TRUE(a.open_layout_file(file));
    EXPECT_TRUE(h.dialogs->errors().empty());
    ASSERT_EQ(a.document().store().size(), 2u);
    ASSERT_EQ(a.preview().problems().size(), 1u);
    EXPECT_EQ(a.preview().problems()[0].message, QR_MESSAGE);

    // The QR code is the selected object (loaded in front): its verdict line says why.
    ASSERT_EQ(a.document().store().selected_object_id(), id_of(ObjectKind::qr));
    const auto* verdict = part<QLabel>(a, "qr_verdict_label");
    // The reason fills the label's lines, cut with "…" where it is longer; the
    // tooltip holds the whole message.
    EXPECT_TRUE(verdict->text().startsWith("Der QR-Code-Inhalt ist zu lang: 3000 Byte"));
    QString shown = verdict->text();
    if (shown.endsWith(QChar(0x2026))) shown.chop(1);
    EXPECT_TRUE(QString::fromStdString(a.preview().problems()[0].reason).startsWith(shown)) << verdict->text().toStdString();
    const QFontMetrics metrics(verdict->font());
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, verdict->contentsRect().width(), 10000), Qt::TextWordWrap, verdict->text())
                  .height(),
              verdict->contentsRect().height());
    EXPECT_EQ(verdict->toolTip(), QR_MESSAGE);
    EXPECT_TRUE(part<QWidget>(a, "object_problem_frame")->isHidden());  // said once, in the verdict line

    // Its box is a dashed frame on the preview, where it can be picked.
    const DrawnBox* box = a.preview().boxes().find(id_of(ObjectKind::qr));
    ASSERT_TRUE(box);
    EXPECT_EQ(*box, (DrawnBox{12, 18, 92, 98}));
    const Point corner = display_to_preview({box->x1 + 0.5, box->y1 + 0.5});
    const Point inside = display_to_preview({box->x1 + 20.5, box->y1 + 20.5});
    EXPECT_LT(qGray(a.preview().photo().pixel(int(corner.x), int(corner.y))), 128);
    EXPECT_EQ(a.preview().photo().pixel(int(inside.x), int(inside.y)), qRgb(255, 255, 255));
    select_object(a.document(), std::nullopt);
    canvas_interaction(a).press(QPointF(inside.x, inside.y));
    canvas_interaction(a).release(QPointF(inside.x, inside.y));
    EXPECT_EQ(a.document().store().selected_object_id(), id_of(ObjectKind::qr));

    // Saving keeps the object as it is; the saved file opens the same way.
    h.dialogs->file_answers = {QString::fromStdString(path("saved.lumeva").string())};
    ASSERT_TRUE(a.save_layout_as());
    const LayoutDocument saved = read_layout_file(path("saved.lumeva"));
    ASSERT_EQ(saved.entries.size(), 2u);
    EXPECT_EQ(saved.entries[1].object.content, QR_TOO_LONG);
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST_F(ObjectProblemsWindow, APictureThatCannotBeReadIsNamedUnderItsPanel)
{
    ASSERT_TRUE(a.open_layout_file(write_layout("picture.lumeva", true, false)));
    EXPECT_TRUE(h.dialogs->errors().empty());
    ASSERT_EQ(a.document().store().selected_object_id(), id_of(ObjectKind::image));
    EXPECT_FALSE(part<QWidget>(a, "object_problem_frame")->isHidden());
    EXPECT_EQ(part<QLabel>(a, "object_problem_label")->text().toStdString(), picture_message());

    // Another object has nothing to say; back on the picture, the line returns.
    a.document().select(id_of(ObjectKind::rect));
    EXPECT_TRUE(part<QWidget>(a, "object_problem_frame")->isHidden());
    a.document().select(id_of(ObjectKind::image));
    EXPECT_FALSE(part<QWidget>(a, "object_problem_frame")->isHidden());
    // Under the picture panel, not above it.
    QLayout* area = part<QWidget>(a, "editor_area")->layout();
    EXPECT_GT(area->indexOf(part<QWidget>(a, "object_problem_frame")), area->indexOf(part<QWidget>(a, "image_only_frame")));
}

TEST_F(ObjectProblemsWindow, SendAndExportAskAndGoOnWithoutTheObjects)
{
    ASSERT_TRUE(a.open_layout_file(write_layout("both.lumeva", true, true)));
    ASSERT_EQ(a.preview().problems().size(), 2u);
    const QString question = QString("%1\n%2\n").arg(QString::fromStdString(picture_message()), QR_MESSAGE);

    // No: nothing is written, nothing is connected.
    h.dialogs->question_answers = {false};
    a.export_image();
    ASSERT_EQ(h.dialogs->of_kind("question").size(), 1u);
    EXPECT_EQ(h.dialogs->of_kind("question")[0].title, "Objekt nicht lesbar");
    EXPECT_EQ(h.dialogs->of_kind("question")[0].text, question + "Trotzdem exportieren?");
    EXPECT_TRUE(h.dialogs->of_kind("save").empty());
    h.dialogs->question_answers = {false};
    send_and_wait(a);
    ASSERT_EQ(h.dialogs->of_kind("question").size(), 2u);
    EXPECT_EQ(h.dialogs->of_kind("question")[1].text, question + "Trotzdem senden?");
    EXPECT_EQ(h.pcsc.count("connect R1"), 0u);

    // Yes: the picture without them, the one the tag gets.
    const RgbImage rest = without_problems();
    h.dialogs->question_answers = {true};
    h.dialogs->file_answers = {QString::fromStdString(path("out.png").string())};
    a.export_image();
    EXPECT_EQ(read_file_text(path("out.png"), 1 << 20), encode_png(rest));
    h.dialogs->question_answers = {true};
    send_and_wait(a);
    EXPECT_TRUE(h.dialogs->errors().empty());
    ASSERT_EQ(h.pcsc.transmitted.size(), 75u);
    std::vector<std::uint8_t> carried;
    for (std::size_t k = 1; k < 75; ++k)
        carried.insert(carried.end(), h.pcsc.transmitted[k].begin() + 8, h.pcsc.transmitted[k].end());
    EXPECT_EQ(carried, image_to_dmn_bytes(rest));
    // The preview still marks them.
    EXPECT_EQ(a.preview().problems().size(), 2u);
}

TEST_F(ObjectProblemsWindow, ATextRunningOffTheTagIsNamedUnderItsPanel)
{
    a.add_textfield();
    a.add_textfield();
    const auto line = [&] { return part<QLabel>(a, "object_problem_label")->text(); };
    const auto shown = [&] { return !part<QWidget>(a, "object_problem_frame")->isHidden(); };
    EXPECT_FALSE(shown());
    // The second text (the front-most) pushed over the right edge, then the first one over the top.
    change_selected(a, [](LayoutObject& o) { o.x = 250; });
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(), QString::fromUtf8("Text 2 ragt über den Rand"));
    select_object(a.document(), a.document().store().object_order().back());
    EXPECT_FALSE(shown());
    change_selected(a, [](LayoutObject& o) { o.y = -5; });
    EXPECT_EQ(line(), QString::fromUtf8("Text 1 ragt über den Rand"));
    // Back on the tag, the line goes.
    change_selected(a, [](LayoutObject& o) { o.y = 10; });
    EXPECT_FALSE(shown());
}

TEST_F(ObjectProblemsWindow, ATextThatDoesNotFitItsBoxIsNamedUnderItsPanel)
{
    a.add_textfield();
    const auto line = [&] { return part<QLabel>(a, "object_problem_label")->text(); };
    const auto shown = [&] { return !part<QWidget>(a, "object_problem_frame")->isHidden(); };
    change_selected(a, [](LayoutObject& o) {
        o.x = 10;
        o.y = 10;
        o.text = "Bio-Vollkornbrot mit Sonnenblumenkernen";
        o.box_width = 120;
        o.box_height = 40;
    });
    EXPECT_TRUE(shown());
    EXPECT_EQ(line(), QString::fromUtf8("Text 1 passt nicht in seine Box"));
    // Shrunk into the box, it fits; a box beyond the tag's edge is named as before.
    change_selected(a, [](LayoutObject& o) { o.fit = TextFit::shrink; });
    EXPECT_FALSE(shown());
    change_selected(a, [](LayoutObject& o) { o.x = 250; });
    EXPECT_EQ(line(), QString::fromUtf8("Text 1 ragt über den Rand"));
}

}  // namespace
}  // namespace lumeva::test
