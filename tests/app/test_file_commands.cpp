// SPDX-License-Identifier: GPL-3.0-or-later
// New, load, save and export, with the dialogs answered by script.
#include "app_fixture.h"

#include "model/file_io.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <QFile>
#include <QDir>
#include <QImage>

namespace lumeva::test {
namespace {

// The vectors are compared whole, so the order of the filters counts as well as their text.
const std::vector<FileFilter> LAYOUT_FILTERS = {{"Lumeva Layout", {"*.lumeva"}}, {"Alle Dateien", {"*.*"}}};

// The file dialogs take their paths from file_answers, so a test queues an answer before the
// command that opens the dialog. The reference a is bound through h, which therefore has to be
// declared first.
struct FileCommands : ::testing::Test {
    QTemporaryDir dir;
    Harness h;
    App& a = *h.app;

    QString path(const QString& name) const { return dir.filePath(name); }
    void answer(const QString& p) { h.dialogs->file_answers.push_back(p); }
    // An empty optional stands for a dialog closed without a choice.
    void cancel() { h.dialogs->file_answers.push_back(std::nullopt); }
    // The file is closed when f goes out of scope, so the text is on disk once this returns. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void write_text(const QString& name, const QByteArray& text)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(FileCommands, NewAsksOnlyAboutUnsavedChanges)
{
    // A fresh window counts as unchanged, so starting anew asks nothing.
    a.new_layout();
    EXPECT_TRUE(h.dialogs->calls.empty());

    // Unsaved: the three-way question; Abbrechen keeps the layout.
    a.add_rectangle_object();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    a.new_layout();
    EXPECT_EQ(a.document().store().size(), 1u);
    ASSERT_EQ(h.dialogs->calls.size(), 1u);
    EXPECT_EQ(h.dialogs->calls[0].kind, "save_question");
    EXPECT_EQ(h.dialogs->calls[0].title, "Neu");

    // Saved: it is on disk, nothing to ask.
    answer(path("kept.lumeva"));
    ASSERT_TRUE(a.save_layout());
    // Drops the record of the save dialog, so that the check after new_layout sees only what that
    // command opened.
    h.dialogs->calls.clear();
    a.new_layout();
    EXPECT_TRUE(h.dialogs->calls.empty());
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_TRUE(a.preview().boxes().empty());
    EXPECT_EQ(a.preview().photo().pixel(190, 80), qRgb(255, 255, 255));
}

TEST_F(FileCommands, SaveAndLoadReproduceThePictureAndSelectTheFrontMost)
{
    // Each change_selected works on the object added just before it, because adding selects the
    // new object. The result is four objects, the last of them a rectangle at y 90.
    a.add_rectangle_object();
    a.add_rectangle_object();
    change_selected(a, [&](LayoutObject& o) { o.x = 150; });
    change_selected(a, [&](LayoutObject& o) { o.fill = Colour::white; });
    change_selected(a, [&](LayoutObject& o) { o.stroke = Colour::black; });
    a.add_textfield();
    a.add_rectangle_object();
    change_selected(a, [&](LayoutObject& o) { o.y = 90; });
    change_selected(a, [&](LayoutObject& o) { o.width = 30; });
    // Taken before the round trip, to be compared pixel by pixel with the picture composed after
    // loading.
    const RgbImage before = a.preview().current();
    // Compares the stacking by kind and not by id, so it holds even if loading hands out other
    // ids.
    const auto order_types = [&] {
        std::vector<ObjectKind> t;
        for (const auto& id : a.document().store().object_order()) t.push_back(a.document().store().get_object(id)->type);
        return t;
    };
    const auto types_before = order_types();

    answer(path("saved"));  // the dialog adds the suffix itself; the command takes the path as given
    a.save_layout();
    const auto save_call = h.dialogs->calls.back();
    EXPECT_EQ(save_call.kind, "save");
    EXPECT_EQ(save_call.title, "Layout speichern unter");
    EXPECT_EQ(save_call.filters, LAYOUT_FILTERS);
    EXPECT_EQ(save_call.default_suffix, "lumeva");
    EXPECT_EQ(save_call.initial_name, "layout.lumeva");
    EXPECT_TRUE(h.dialogs->errors().empty());
    const std::string text = read_file_text(path("saved").toStdString(), 1 << 20);
    EXPECT_NE(text.find("\"lumeva-layout\""), std::string::npos);
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("saved – Lumeva by Orvanto"));

    answer(path("saved"));
    a.load_layout();
    ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
    EXPECT_TRUE(h.dialogs->of_kind("question").empty());  // saved: nothing to ask
    const auto open = h.dialogs->of_kind("open");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].title, "Layout laden");
    EXPECT_EQ(open[0].filters, LAYOUT_FILTERS);

    EXPECT_EQ(a.document().store().size(), 4u);
    EXPECT_EQ(order_types(), types_before);
    EXPECT_EQ(a.preview().current(), before);
    // The front of object_order is the front-most object, here the rectangle added last; its y of
    // 90 tells it from the other two rectangles.
    EXPECT_EQ(a.document().store().selected_object_id(), a.document().store().object_order().front());
    EXPECT_EQ(a.document().store().selected()->y, 90);
    EXPECT_FALSE(part<QWidget>(a, "rect_only_frame")->isHidden());
}

TEST_F(FileCommands, LoadFailuresKeepTheLayout)
{
    a.add_rectangle_object();
    // With the id kept, the check after each failure shows that the very same object is still
    // selected, not merely that one object exists.
    const std::string id = a.document().store().selected_object_id().value();
    write_text("wrong.lumeva", R"({"format": "other", "version": 2, "objects": []})");
    write_text("broken.lumeva", "{ not json");
    struct Case {
        QString file;
        QString expected;  // empty: any description after the prefix
    };
    // The three files fail at different stages: valid JSON with a foreign format name, text that
    // does not parse, and a file that does not exist.
    const std::vector<Case> cases = {
        {"wrong.lumeva", QString::fromUtf8("„%1“ konnte nicht geladen werden: Ungültiges Format")
                             .arg(QDir::toNativeSeparators(path("wrong.lumeva")))},
        {"broken.lumeva", ""},
        {"missing.lumeva", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        h.dialogs->calls.clear();
        // The rectangle is never saved, so every round meets the question about unsaved changes
        // first. Discard only lets the load go on; the layout may be replaced only after the file
        // was read successfully.
        h.dialogs->save_answers = {SaveChoice::Discard};
        answer(path(c.file));
        a.load_layout();
        const auto errors = h.dialogs->errors();
        ASSERT_EQ(errors.size(), 1u);
        if (!c.expected.isEmpty())
            EXPECT_EQ(errors[0], c.expected);
        else
            EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("„%1“ konnte nicht geladen werden: ")
                                                 .arg(QDir::toNativeSeparators(path(c.file)))))
                << errors[0].toStdString();
        EXPECT_EQ(a.document().store().size(), 1u);
        EXPECT_EQ(a.document().store().selected_object_id(), id);
    }
}

TEST_F(FileCommands, CancellingChangesNothingAndNoLeavesTheLayout)
{
    a.add_rectangle_object();
    h.dialogs->save_answers = {SaveChoice::Cancel};
    a.load_layout();
    // Cancel at the question ends the command before any file dialog.
    EXPECT_TRUE(h.dialogs->of_kind("open").empty());
    h.dialogs->save_answers = {SaveChoice::Discard};
    // Discard followed by a cancelled file dialog must still keep the rectangle: the answer alone
    // throws nothing away.
    cancel();
    a.load_layout();
    EXPECT_EQ(a.document().store().size(), 1u);
    cancel();
    a.save_layout();
    cancel();
    a.export_image();
    EXPECT_TRUE(h.dialogs->errors().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(FileCommands, LoadingAnEmptyLayoutHidesTheEditor)
{
    // An object of unknown type, here "circle", is left out without an error, so this file loads
    // as an empty layout.
    write_text("empty.lumeva", R"({"format": "lumeva-layout", "version": 2, "display": {"width": 296, "height": 128},
                                  "objects": [{"type": "circle"}]})");
    a.add_textfield();
    h.dialogs->save_answers = {SaveChoice::Discard};
    answer(path("empty.lumeva"));
    a.load_layout();
    ASSERT_TRUE(h.dialogs->errors().empty()) << h.dialogs->errors()[0].toStdString();
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
}

TEST_F(FileCommands, SaveFailureKeepsTheEarlierFile)
{
    a.add_rectangle_object();
    answer(path("no/such/folder/x.lumeva"));
    a.save_layout();
    auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith(QString::fromUtf8("„%1“ konnte nicht gespeichert werden: ")
                                         .arg(QDir::toNativeSeparators(path("no/such/folder/x.lumeva")))))
        << errors[0].toStdString();

    // A target that cannot be replaced (a folder) leaves it as it was.
    QDir(dir.path()).mkpath("taken.lumeva/inside");
    answer(path("taken.lumeva"));
    a.save_layout();
    errors = h.dialogs->errors();
    // The errors add up over the test: one from the missing folder, one from the folder in the
    // way.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_TRUE(QDir(path("taken.lumeva/inside")).exists());
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);
}

TEST_F(FileCommands, ExportWritesThePictureAsPngWhateverTheExtension)
{
    answer(path("empty.png"));
    a.export_image();
    const auto call = h.dialogs->calls.back();
    EXPECT_EQ(call.title, "Bild exportieren");
    EXPECT_EQ(call.default_suffix, "png");
    EXPECT_EQ(call.initial_name, "tag-export.png");
    EXPECT_EQ(call.filters, (std::vector<FileFilter>{{"PNG", {"*.png"}}, {"PNG (1 Bit, wie der Tag)", {"*.png"}},
                                                     {"Alle Dateien", {"*.*"}}}));
    // An empty layout can be exported and gives a white picture. Every fifth pixel in both
    // directions is checked, 60 by 26 points.
    QImage empty(path("empty.png"), "PNG");
    ASSERT_EQ(empty.size(), QSize(296, 128));
    for (int y = 0; y < 128; y += 5)
        for (int x = 0; x < 296; x += 5) ASSERT_EQ(empty.pixel(x, y), qRgb(255, 255, 255));

    a.add_rectangle_object();
    answer(path("picture.txt"));
    // The preview's picture is written; nothing is composed again.
    const int composed = a.preview().compositions();
    a.export_image();
    EXPECT_EQ(a.preview().compositions(), composed);
    // The format is named when loading, because the extension ".txt" says nothing about the
    // content.
    QImage img;
    ASSERT_TRUE(img.load(path("picture.txt"), "PNG"));
    // Both sides are brought to 24-bit RGB before comparing. The preview's rows are packed, 296 *
    // 3 = 888 bytes each, and QImage only refers to that buffer, so the picture must outlive the
    // comparison.
    EXPECT_EQ(img.convertToFormat(QImage::Format_RGB888),
              QImage(a.preview().picture()->px.data(), 296, 128, 296 * 3, QImage::Format_RGB888));
    // The new rectangle covers x 60 to 179 and y 20 to 79: its first and last pixels are black,
    // and the one diagonally past the corner is white.
    EXPECT_EQ(img.pixel(60, 20), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(179, 79), qRgb(0, 0, 0));
    EXPECT_EQ(img.pixel(180, 80), qRgb(255, 255, 255));

    answer(path("no/folder/x.png"));
    a.export_image();
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Export Fehler: "));
}

TEST_F(FileCommands, ExportAsOneBitWritesTheTagsPixels)
{
    a.add_textfield();  // anti-aliased edges: grey pixels the tag turns black or white
    const RgbImage composed = compose_scene(a.document().store());
    // Index 1 is the second filter, "PNG (1 Bit, wie der Tag)". It has to be set before the
    // export, which reads it to choose the kind of PNG.
    h.dialogs->chosen_save_filter = 1;
    answer(path("tag.png"));
    a.export_image();
    ASSERT_TRUE(h.dialogs->errors().empty());
    QFile file(path("tag.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Byte 24 is read next: the signature takes 8 bytes, the chunk length and type 4 each, width
    // and height 4 each, and the bit depth follows.
    ASSERT_GT(bytes.size(), 25);
    EXPECT_EQ(bytes[24], 1);  // IHDR bit depth
    QImage img;
    ASSERT_TRUE(img.loadFromData(bytes, "PNG"));
    ASSERT_EQ(img.size(), QSize(296, 128));
    int grey = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 296; ++x) {
            const std::uint8_t* p = composed.pixel(x, y);
            // Counts red values strictly between black and white, such as 128; the comparison
            // yields 0 or 1.
            grey += p[0] != 0 && p[0] != 255;
            // A pixel in the file is white exactly where tag_pixel_light calls the composed colour
            // light, so export and tag share one rule.
            ASSERT_EQ(img.pixel(x, y) == qRgb(255, 255, 255), tag_pixel_light(p[0], p[1], p[2])) << x << "," << y;
        }
    // Without any grey pixel the loop would pass even if the rule for in-between values were never
    // used.
    EXPECT_GT(grey, 0);
}

TEST_F(FileCommands, ExportFailureOfTheCompositionComesBeforeTheDialog)
{
    a.add_rectangle_object();
    // The export needs a composed picture before it asks for a path. No answer is queued, since
    // the failure must come before the dialog.
    make_layout_too_costly(a);
    a.export_image();
    EXPECT_TRUE(h.dialogs->of_kind("save").empty());
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].startsWith("Export Fehler: "));
}

}  // namespace
}  // namespace lumeva::test
