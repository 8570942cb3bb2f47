// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it starts: sections, buttons, icons, scrolling, logo.
#include "app_fixture.h"

#include "app/app_icon.h"
#include "app/icons.h"
#include "app/lanczos.h"
#include "app/preview_canvas.h"
#include "app/title_badge.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace lumeva::test {
namespace {

// Covers the window from its first appearance to its scrolled state, and the picture code behind
// its icons. The window tests build a harness, find widgets by object name and compare sizes,
// texts and positions, while the icon tests plant files in a temporary folder and tell by colour
// which one was loaded. Tests that measure geometry first let Qt process its pending events and
// then call update_scroll_state, since positions read earlier could be those of the old layout.
// The remaining tests check the rounded outline, the Lanczos scaling and the application icon
// without a window.
std::vector<QPushButton*> toolbar_and_action_buttons(const App& a)
{
    std::vector<QPushButton*> buttons;
    for (const char* name :
         {"btn_new_layout", "btn_load_layout", "btn_save_layout", "btn_export_layout", "btn_delete_object",
          "btn_duplicate_object", "btn_add_text", "btn_add_image", "btn_add_rect", "btn_add_qr", "btn_add_barcode",
          "btn_align_left_main", "btn_align_center_main", "btn_align_right_main", "btn_nudge_left_main",
          "btn_nudge_right_main", "btn_nudge_up_main", "btn_nudge_down_main", "btn_valign_top_main",
          "btn_valign_middle_main", "btn_valign_bottom_main", "btn_layer_front_main", "btn_layer_up_main",
          "btn_layer_down_main", "btn_layer_back_main", "btn_send_top"})
        buttons.push_back(part<QPushButton>(a, name));
    return buttons;
}

TEST(Window, StartsEmptyWithTitleSizeAndHiddenEditor)
{
    Harness h;
    App& a = *h.app;
    EXPECT_EQ(a.shown_title(), QString::fromUtf8("Unbenannt – Lumeva by Orvanto"));
    EXPECT_EQ(a.size(), QSize(430, 800));
    // The minimum height of 1 is what lets later tests shrink the window to 600 or 400, so that
    // its content has to scroll.
    EXPECT_EQ(a.minimumSize(), QSize(430, 1));
    EXPECT_TRUE(a.document().store().empty());
    EXPECT_FALSE(a.document().store().selected_object_id());
    // The panels are made once the window has shown, or with the first selection.
    EXPECT_EQ(a.findChild<QWidget*>("editor_area"), nullptr);
    // Makes the panels at once, so the test does not have to show the window; with nothing
    // selected the editor area must exist but stay hidden.
    a.build_panels();
    EXPECT_TRUE(part<QWidget>(a, "editor_area")->isHidden());
    EXPECT_TRUE(a.preview().boxes().empty());
    ASSERT_EQ(a.preview().photo().size(), QSize(380, 165));
    // Samples every seventh pixel, 24 rows of 55, instead of all 62,700. ASSERT stops at the first
    // wrong pixel, so a broken preview gives one message and not hundreds.
    for (int y = 0; y < 165; y += 7)
        for (int x = 0; x < 380; x += 7) ASSERT_EQ(a.preview().photo().pixel(x, y), qRgb(255, 255, 255));
    EXPECT_EQ(part<PreviewCanvas>(a, "preview_canvas")->size(), QSize(382, 167));  // 380 × 165 inside a 1-pixel border
    EXPECT_TRUE(h.dialogs->calls.empty());
}

TEST(Window, WithIconsEveryButtonShowsItsIconAt40)
{
    Harness h;
    // The size of 40 × 40 and the empty text belong together: a button that found no icon shows a
    // text and is 44 × 44, as the next test expects.
    for (QPushButton* b : toolbar_and_action_buttons(*h.app)) {
        SCOPED_TRACE(b->toolTip().toStdString());
        EXPECT_FALSE(b->icon().isNull());
        EXPECT_TRUE(b->text().isEmpty());
        EXPECT_EQ(b->size(), QSize(40, 40));
        EXPECT_EQ(button_background(b), "white");
    }
    EXPECT_NE(h.app->findChild<QLabel*>("logo_label"), nullptr);
}

TEST(Window, WithoutIconFilesButtonsShowFallbackTextsAt44AndNoLogo)
{
    // Declared before the harness, so the folder is removed only after the window that was given
    // its path is gone.
    QTemporaryDir empty;
    Harness h(Harness::all_facilities(), empty.path().toStdString());
    App& a = *h.app;
    // The list below also names buttons from the editor panels, such as btn_bold, and these do not
    // exist until the panels are made.
    a.build_panels();
    const std::vector<std::pair<const char*, QString>> expected = {
        {"btn_new_layout", "N"},        {"btn_load_layout", "L"},      {"btn_save_layout", "S"},
        {"btn_export_layout", "E"},     {"btn_delete_object", "X"},    {"btn_duplicate_object", "D"},
        {"btn_add_text", "T"},          {"btn_add_image", "B"},        {"btn_add_rect", "R"},
        {"btn_add_qr", "QR"},           {"btn_add_barcode", "BC"},     {"btn_send_top", "SEND"},
        {"btn_align_left_main", "L"},   {"btn_align_center_main", "M"}, {"btn_align_right_main", "R"},
        {"btn_nudge_left_main", "←"},   {"btn_nudge_right_main", "→"}, {"btn_nudge_up_main", "↑"},
        {"btn_nudge_down_main", "↓"},   {"btn_valign_top_main", "O"},  {"btn_valign_middle_main", "M"},
        {"btn_valign_bottom_main", "U"}, {"btn_layer_front_main", "VF"}, {"btn_layer_up_main", "+1"},
        {"btn_layer_down_main", "-1"},  {"btn_layer_back_main", "HG"}, {"btn_bold", "F"},
        {"btn_font_family", "FF"},      {"btn_common_rotate_left", "RL"},
    };
    for (const auto& [name, text] : expected) {
        const QPushButton* btn = part<QPushButton>(a, name);
        EXPECT_EQ(btn->text(), text);
        EXPECT_TRUE(btn->icon().isNull());
        EXPECT_EQ(btn->size(), QSize(44, 44));
    }
    EXPECT_EQ(a.findChild<QLabel*>("logo_label"), nullptr);
}

TEST(Window, LogoClickOpensTheShopPage)
{
    Harness h;
    ASSERT_NE(h.app->findChild<QLabel*>("logo_label"), nullptr);
    h.app->show();
    // The right click comes first, while the list is still empty, so the single entry expected at
    // the end can only come from the left click.
    QTest::mouseClick(part<QLabel>(*h.app, "logo_label"), Qt::RightButton);
    EXPECT_TRUE(h.opened_urls.empty());
    QTest::mouseClick(part<QLabel>(*h.app, "logo_label"), Qt::LeftButton);
    ASSERT_EQ(h.opened_urls.size(), 1u);
    EXPECT_EQ(h.opened_urls[0].path(), "/onlineshop");
}

TEST(Window, WithoutSvgRasterizerTheLogoIsMissing)
{
    Facilities f = Harness::all_facilities();
    // Only the rasterizer is switched off, while the icon files stay in place. The logo must then
    // be left out and the buttons must fall back to their texts.
    f.svg = false;
    Harness h(f);
    EXPECT_EQ(h.app->findChild<QLabel*>("logo_label"), nullptr);
    EXPECT_EQ(part<QPushButton>(*h.app, "btn_new_layout")->text(), "N");  // the icons are SVG files only
}

// Icon loading: candidates in their order, SVG skipped without the rasterizer,
// NUL bytes removed.
class IconLoading : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, so every test starts with an empty
    // folder and cannot pick up files written by another.
    QTemporaryDir dir;
    const char* svg = "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                      "<rect width='10' height='10' fill='#FF0000'/></svg>";

    // ASSERT needs a function returning void, and a failure here leaves only this helper, so the
    // calling test runs on. The QFile closes when it goes out of scope, which puts the bytes on
    // disk before a loader reads them.
    void write(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The picture is 8 × 8, smaller than the icons asked for, so a result of 40 × 40 also shows
    // that it was scaled. The format is fixed as PNG whatever the extension of the name.
    void write_png(const QString& name, QColor colour)
    {
        QImage img(8, 8, QImage::Format_RGB32);
        img.fill(colour);
        ASSERT_TRUE(img.save(dir.filePath(name), "PNG"));
    }
    std::filesystem::path path() const { return dir.path().toStdString(); }
};

TEST_F(IconLoading, SvgBeforePngAndPngWithoutRasterizer)
{
    // The SVG is red and the PNG is blue, so the centre pixel tells which of the two files with
    // the same base name was used.
    write("new.svg", svg);
    write_png("new.png", Qt::blue);
    const auto with_svg = load_icon_image(path(), "new", QSize(40, 40), true);
    ASSERT_TRUE(with_svg);
    EXPECT_EQ(with_svg->size(), QSize(40, 40));
    EXPECT_EQ(with_svg->pixelColor(20, 20), QColor(255, 0, 0));
    const auto without = load_icon_image(path(), "new", QSize(40, 40), false);
    ASSERT_TRUE(without);
    EXPECT_EQ(without->size(), QSize(40, 40));
    EXPECT_EQ(without->pixelColor(20, 20), QColor(0, 0, 255));
}

TEST_F(IconLoading, NulBytesAreRemovedAndBrokenCandidatesSkipped)
{
    QByteArray padded(svg);
    // Index 5 lies just behind "<svg ", so one NUL byte sits inside the opening tag, and sixteen
    // more follow the end of the document.
    padded.insert(5, '\0');
    padded.append(QByteArray(16, '\0'));
    write("a.svg", padded);
    const auto a = load_icon_image(path(), "a", QSize(40, 40), true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixelColor(3, 3), QColor(255, 0, 0));

    write("b.svg", "not an svg");
    write("b.png", "not a png either");
    // The name ends in .jpg but the bytes are PNG, so this loads only if the reader does not
    // insist on the extension. The two broken files before it must not end the search.
    write_png("b.jpg", Qt::green);
    const auto b = load_icon_image(path(), "b", QSize(40, 40), true);
    ASSERT_TRUE(b);
    EXPECT_GT(b->pixelColor(20, 20).green(), 200);

    // With no candidate at all the result is empty, not a blank picture.
    EXPECT_FALSE(load_icon_image(path(), "missing", QSize(40, 40), true));
}

// A picture drawn in advance stands in for its SVG only under the key of that
// SVG's bytes and size and only at the size asked for; otherwise the SVG is drawn.
TEST_F(IconLoading, PictureDrawnInAdvanceOnlyUnderItsOwnKeyAndSize)
{
    // The folder has to exist before the loop, since neither QFile nor QImage::save creates
    // missing folders.
    ASSERT_TRUE(QDir(dir.path()).mkdir(PRERENDERED_FOLDER));
    struct Case {
        const char* name;
        const char* planted;  // what lies in the folder: "right", "stale", "small", "broken"
        bool used;
    };
    for (const Case& c : {Case{"right", "right", true}, Case{"stale", "stale", false},
                          Case{"small", "small", false}, Case{"broken", "broken", false}}) {
        SCOPED_TRACE(c.name);
        // Bytes of their own per case: rendered icons are remembered by their bytes.
        const QByteArray bytes = QByteArray(svg).replace("<rect", QByteArray("<!--") + c.name + "--><rect");
        write(QString(c.name) + ".svg", bytes);
        // The stale case takes its key from the SVG without the inserted comment. The bytes on
        // disk differ from that, so the planted file bears a name the loader does not look for.
        const QByteArray keyed = std::string(c.planted) == "stale" ? QByteArray(svg) : bytes;
        const QString file = QString(PRERENDERED_FOLDER) + "/" +
                             prerendered_file_name(c.name, keyed, QStringLiteral("40x40"));
        if (std::string(c.planted) == "broken") {
            write(file, "not a png");
        } else {
            // The small case has the right name but holds 20 × 20 pixels, so the key alone must
            // not be enough: the loader has to check the size of the picture it read.
            QImage blue(std::string(c.planted) == "small" ? QSize(20, 20) : QSize(40, 40), QImage::Format_RGBA8888);
            blue.fill(Qt::blue);
            ASSERT_TRUE(blue.save(dir.filePath(file), "PNG"));
        }
        const auto img = load_icon_image(path(), c.name, QSize(40, 40), true);
        ASSERT_TRUE(img);
        EXPECT_EQ(img->size(), QSize(40, 40));
        EXPECT_EQ(img->format(), QImage::Format_RGBA8888);
        // Planted pictures are blue and the SVG draws red, so the colour shows which way was
        // taken. The size and format checked above must be the same either way.
        EXPECT_EQ(img->pixelColor(20, 20), c.used ? QColor(0, 0, 255) : QColor(255, 0, 0));
    }
}

TEST_F(IconLoading, LogoDrawnInAdvanceOnlyAtItsHeight)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir(PRERENDERED_FOLDER));
    const QByteArray bytes = "<svg xmlns='http://www.w3.org/2000/svg' width='30' height='10'>"
                             "<rect width='30' height='10' fill='#FF0000'/></svg>";
    write("logo.svg", bytes);
    // 90 × 30 is what the 30 × 10 logo becomes at height 30. The logo's key holds only the height,
    // "h30", because the width follows from the SVG.
    QImage blue(90, 30, QImage::Format_RGBA8888);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(dir.filePath(QString(PRERENDERED_FOLDER) + "/" +
                                       prerendered_file_name("logo", bytes, QStringLiteral("h30"))),
                          "PNG"));
    const auto at_30 = load_logo_image(path() / "logo.svg", 30, true);
    ASSERT_TRUE(at_30);
    EXPECT_EQ(at_30->pixelColor(45, 15), QColor(0, 0, 255));
    // No picture was planted for height 20, so the SVG is drawn: 30 × 10 scaled by two gives 60 ×
    // 20, in red.
    const auto at_20 = load_logo_image(path() / "logo.svg", 20, true);
    ASSERT_TRUE(at_20);
    EXPECT_EQ(at_20->size(), QSize(60, 20));
    EXPECT_EQ(at_20->pixelColor(30, 10), QColor(255, 0, 0));
}

// The built icons and logo drawn in advance are there and, read as the window
// reads them, pixel for pixel what drawing their SVGs gives, at every size the
// window asks for.
TEST(BuiltIcons, DrawnInAdvanceEqualTheirSvgs)
{
    const std::filesystem::path icons = Harness::built_assets() / "Icons";
    int svgs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(icons)) {
        if (entry.path().extension() != ".svg") continue;
        ++svgs;
        SCOPED_TRACE(entry.path().filename().string());
        QFile f(QString::fromStdString(entry.path().string()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        const QString name = QString::fromStdString(entry.path().stem().string());
        // Holds two results for one size: drawn comes straight from the SVG bytes, read comes
        // through the loader the window uses.
        struct Wanted {
            QString size;
            std::optional<QImage> drawn, read;
        };
        std::vector<Wanted> wanted;
        // The logo is asked for by height alone and the other icons by a square side, so both the
        // key text and the functions differ.
        if (entry.path().filename() == LOGO_FILE) {
            wanted.push_back({QStringLiteral("h%1").arg(LOGO_HEIGHT), render_svg_bytes_at_height(bytes, LOGO_HEIGHT),
                              load_logo_image(entry.path(), LOGO_HEIGHT, true)});
        } else {
            for (const int side : BUTTON_ICON_SIZES)
                wanted.push_back({QStringLiteral("%1x%1").arg(side), render_svg_bytes(bytes, QSize(side, side)),
                                  load_icon_image(icons, name, QSize(side, side), true)});
        }
        for (const Wanted& w : wanted) {
            SCOPED_TRACE(w.size.toStdString());
            // The comparison below cannot notice a missing file, because the loader would then
            // draw the SVG itself and both pictures would match. Existence is therefore checked on
            // its own.
            EXPECT_TRUE(std::filesystem::exists(icons / PRERENDERED_FOLDER /
                                                prerendered_file_name(name, bytes, w.size).toStdString()));
            // Both optionals must hold a picture before they are dereferenced in the next line.
            ASSERT_TRUE(w.drawn && w.read);
            EXPECT_EQ(*w.read, *w.drawn);
        }
    }
    // Without this the test would pass on a folder holding no SVG, as the loop would check
    // nothing. More than one means that there are icons besides the logo.
    EXPECT_GT(svgs, 1);
}

TEST(RoundRect, TwelvePointsAndStraightRunsBetweenMidpoints)
{
    const auto pts = round_rect(0, 0, 170, 38, 19);
    // Each corner has three points: the corner itself and one on either side at the radius. Along
    // the top these lie at x = 19 and 170 - 19 = 151, and the last point is the corner (0, 0).
    ASSERT_EQ(pts.size(), 12u);
    EXPECT_EQ(pts[0], QPointF(19, 0));
    EXPECT_EQ(pts[1], QPointF(151, 0));
    EXPECT_EQ(pts[11], QPointF(0, 0));
    // The straight runs end halfway between neighbouring points: (0 + 19) / 2 = 9.5 and (151 +
    // 170) / 2 = 160.5 along the top, (19 + 38) / 2 = 28.5 down the left side.
    const QPainterPath path = smoothed_closed_path(pts);
    // The outline runs straight along the top from 9.5 to 160.5, and along the
    // left side from 9.5 to 28.5; the corners lie inside the box.
    for (double x : {9.5, 85.0, 160.5}) EXPECT_TRUE(path.contains(QPointF(x, 0.5)) || path.intersects(QRectF(x - 0.1, -0.1, 0.2, 0.2)));
    // The corner point only pulls the curve towards it, so (1, 1) stays outside although it lies
    // within the bounding box.
    EXPECT_FALSE(path.contains(QPointF(1, 1)));
    EXPECT_TRUE(path.contains(QPointF(0.5, 19)));
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 170, 38));
}

// Scrolling: shown whenever the content is taller than the view, at any window height.
TEST(Window, ScrollbarFollowsWindowHeightAndContent)
{
    Harness h;
    App& a = *h.app;
    a.show();
    a.add_textfield();  // brings the editor area: content taller than 800
    QApplication::processEvents();
    a.update_scroll_state();
    EXPECT_GT(part<QWidget>(a, "main_content")->sizeHint().height(), 800);
    EXPECT_TRUE(a.scrollbar_shown());

    a.resize(430, 600);
    QApplication::processEvents();
    a.update_scroll_state();
    EXPECT_TRUE(a.scrollbar_shown());

    // Wheel: one notch up is one unit up, less than a notch nothing.
    a.main_scrollbar()->setValue(3 * App::SCROLL_UNIT);
    // Qt reports 120 for one notch of a common wheel, and a positive delta turns upwards. The
    // event goes to the preview canvas, so this also checks that a wheel turn over the preview
    // scrolls the window.
    const auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(part<PreviewCanvas>(a, "preview_canvas"), &e);
    };
    wheel(120);
    EXPECT_EQ(a.main_scrollbar()->value(), 2 * App::SCROLL_UNIT);
    // Two notches down in one event count as two units: from 2 to 4. The half notch of 60 after it
    // must leave the value at 4.
    wheel(-240);
    EXPECT_EQ(a.main_scrollbar()->value(), 4 * App::SCROLL_UNIT);
    wheel(60);
    EXPECT_EQ(a.main_scrollbar()->value(), 4 * App::SCROLL_UNIT);

    // Deselecting hides the editor: the content fits, the view returns to the top.
    select_object(a.document(), std::nullopt);
    QApplication::processEvents();
    a.update_scroll_state();
    EXPECT_FALSE(a.scrollbar_shown());
    EXPECT_EQ(a.main_scrollbar()->value(), 0);

    a.add_textfield();
    a.resize(430, 600);
    QApplication::processEvents();
    a.update_scroll_state();
    ASSERT_TRUE(a.scrollbar_shown());
    // Tall enough for all of it: no bar, and the wheel moves nothing.
    a.resize(430, part<QWidget>(a, "main_content")->sizeHint().height() + 40);
    QApplication::processEvents();
    a.update_scroll_state();
    EXPECT_FALSE(a.scrollbar_shown());
    wheel(-120);
    EXPECT_EQ(a.main_scrollbar()->value(), 0);
}

// The content keeps the window's width and the scroll bar covers its right
// margin, so nothing in it moves sideways when the bar appears, and every
// button above the panels stays clear of the bar.
TEST(Window, ContentStaysPutWhenTheScrollbarAppears)
{
    Harness h;
    App& a = *h.app;
    a.show();
    QApplication::processEvents();
    const std::vector<const char*> names = {"preview_canvas", "btn_new_layout", "btn_add_text", "btn_align_left_main"};
    // Measures in window coordinates, so a narrower content, a shifted layout and sideways
    // scrolling would all show up as a changed value.
    const auto left = [&](const char* name) { return part<QWidget>(a, name)->mapTo(&a, QPoint(0, 0)).x(); };
    std::vector<int> before;
    for (const char* name : names) before.push_back(left(name));
    // The positions must be taken without the bar; if it were already showing, the comparison
    // below would prove nothing.
    ASSERT_FALSE(a.scrollbar_shown());

    a.add_textfield();  // the editor area makes the content taller than the window
    QApplication::processEvents();
    a.update_scroll_state();
    // Runs once more because showing the bar can itself post layout events, and the positions are
    // to be read after those.
    QApplication::processEvents();
    ASSERT_TRUE(a.scrollbar_shown());
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(left(names[i]), before[i]) << names[i];

    QWidget* viewport = part<QScrollArea>(a, "main_canvas")->viewport();
    for (QPushButton* b : part<QWidget>(a, "main_content")->findChildren<QPushButton*>()) {
        // Hidden buttons have no meaningful place, and those in the editor area are left out
        // because the rule covers only the buttons above the panels.
        if (!b->isVisibleTo(&a) || part<QWidget>(a, "editor_area")->isAncestorOf(b)) continue;
        EXPECT_LE(b->mapTo(viewport, QPoint(b->width(), 0)).x(), viewport->width()) << b->objectName().toStdString();
    }
    // It does not scroll sideways either.
    part<QScrollArea>(a, "main_canvas")->horizontalScrollBar()->setValue(10);
    EXPECT_EQ(left("preview_canvas"), before[0]);
}

// Every panel's lowest row lies inside the editor area and the content, and the
// scroll range brings it fully into view, at the start height and a small one.
TEST(Window, EveryPanelsLastRowCanBeScrolledIntoView)
{
    Harness h;
    App& a = *h.app;
    QTemporaryDir dir;
    a.show();
    struct Case {
        const char* name;
        std::function<void()> add;
    };
    const Case cases[] = {
        {"text", [&] { a.add_textfield(); }},
        {"rect", [&] { a.add_rectangle_object(); }},
        {"qr", [&] { a.add_qr_object(); }},
        {"barcode", [&] { a.add_barcode_object(); }},
        {"image",
         [&] {
             h.dialogs->file_answers.push_back(QString::fromStdString(write_picture(dir, "p.png", 50, 30).string()));
             a.load_image();
         }},
    };
    for (const Case& c : cases) {
        // Each object is added once and measured at both heights, so the second round also covers
        // a shrinking window with the panel already open.
        c.add();
        for (int height : {800, 400}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << height);
            a.resize(430, height);
            QApplication::processEvents();
            a.update_scroll_state();
            QApplication::processEvents();
            // The lowest visible row of the editor area, in content coordinates.
            QWidget* last = nullptr;
            int bottom = -1;
            for (QWidget* w : part<QWidget>(a, "editor_area")->findChildren<QWidget*>()) {
                // Skips hidden widgets and containers. A container can reach below its last row,
                // so only widgets without child widgets count as rows.
                if (!w->isVisibleTo(part<QWidget>(a, "editor_area")) || !w->findChildren<QWidget*>().isEmpty()) continue;
                const int b = w->mapTo(part<QWidget>(a, "main_content"), QPoint(0, w->height())).y();
                // Keeps the lowest bottom edge and its widget together; with equal edges the first
                // one found stays.
                if (b > bottom) bottom = b, last = w;
            }
            ASSERT_NE(last, nullptr);
            EXPECT_LE(bottom, part<QWidget>(a, "editor_area")->mapTo(part<QWidget>(a, "main_content"), QPoint(0, part<QWidget>(a, "editor_area")->height())).y());
            EXPECT_LE(bottom, part<QWidget>(a, "main_content")->height());
            QScrollBar* bar = a.main_scrollbar();
            EXPECT_EQ(a.scrollbar_shown(), part<QWidget>(a, "main_content")->height() > part<QScrollArea>(a, "main_canvas")->viewport()->height());
            // The maximum is the largest offset of the view's top edge, so adding the view's
            // height gives the lowest line that can be reached. A maximum of 600 with a view of
            // 400 reaches down to 1000.
            EXPECT_GE(bar->maximum() + part<QScrollArea>(a, "main_canvas")->viewport()->height(), bottom);
            bar->setValue(bar->maximum());  // scrolled to the end
            QApplication::processEvents();
            const QRect in_view(last->mapTo(part<QScrollArea>(a, "main_canvas")->viewport(), QPoint(0, 0)), last->size());
            // The whole rectangle must lie in the view, not just its bottom edge, so a row cut off
            // at the top or the side fails as well.
            EXPECT_TRUE(part<QScrollArea>(a, "main_canvas")->viewport()->rect().contains(in_view)) << in_view.y() << " " << in_view.height();
        }
        // Deselecting hides this panel and the scroll position goes back to the top, so the next
        // case does not start from the state this one left.
        select_object(a.document(), std::nullopt);
        a.main_scrollbar()->setValue(0);
    }
}

TEST(Window, SectionsStackInOrder)
{
    Harness h;
    App& a = *h.app;
    a.show();
    a.add_textfield();
    QApplication::processEvents();
    // Positions are relative to the content and not to the window, so the scroll position has no
    // influence on the order found.
    const auto top = [&](QWidget* w) { return w->mapTo(part<QWidget>(a, "main_content"), QPoint(0, 0)).y(); };
    const QWidget* badge = part<QWidget>(a, "main_content")->findChild<QWidget*>("title_badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->size(), QSize(170, 38));
    EXPECT_LT(top(part<QLabel>(a, "logo_label")), top(const_cast<QWidget*>(badge)));
    EXPECT_LT(top(const_cast<QWidget*>(badge)), top(part<QComboBox>(a, "reader_combo")));
    EXPECT_LT(top(part<QComboBox>(a, "reader_combo")), top(part<QPushButton>(a, "btn_new_layout")));
    EXPECT_LT(top(part<QPushButton>(a, "btn_new_layout")), top(part<QPushButton>(a, "btn_add_text")));
    EXPECT_LT(top(part<QPushButton>(a, "btn_add_text")), top(part<PreviewCanvas>(a, "preview_canvas")));
    EXPECT_LT(top(part<PreviewCanvas>(a, "preview_canvas")), top(part<QPushButton>(a, "btn_align_left_main")));
    EXPECT_LT(top(part<QPushButton>(a, "btn_align_left_main")), top(part<QPushButton>(a, "btn_valign_top_main")));
    EXPECT_LT(top(part<QPushButton>(a, "btn_valign_top_main")), top(part<QWidget>(a, "editor_area")));
    EXPECT_EQ(part<QWidget>(a, "editor_area")->height(), 430);
    EXPECT_EQ(part<QComboBox>(a, "reader_combo")->parentWidget()->size(), QSize(280, 40));
    // Centred preview.
    const int left =
        part<PreviewCanvas>(a, "preview_canvas")->mapTo(part<QWidget>(a, "main_content"), QPoint(0, 0)).x();
    // The tolerance of 1 allows for halves lost in integer division. A canvas 382 wide in a
    // content 430 wide starts at 24, and 24 + 191 = 215 is exactly the middle.
    EXPECT_NEAR(left + part<PreviewCanvas>(a, "preview_canvas")->width() / 2,
                part<QWidget>(a, "main_content")->width() / 2, 1);
}

}  // namespace
}  // namespace lumeva::test

namespace lumeva::test {
namespace {

TEST(Lanczos, KeepsFlatColourAndDoesNotBleedTransparentColour)
{
    QImage flat(7, 5, QImage::Format_RGBA8888);
    flat.fill(QColor(10, 200, 30));
    // Neither side grows by a whole number (7 to 40, 5 to 40 is eightfold), so the filter weights
    // differ from pixel to pixel across a row. A flat colour survives this only if they add up to
    // one everywhere.
    const QImage up = resize_lanczos(flat, QSize(40, 40));
    ASSERT_EQ(up.size(), QSize(40, 40));
    for (int y = 0; y < 40; y += 3)
        for (int x = 0; x < 40; x += 3) ASSERT_EQ(up.pixelColor(x, y), QColor(10, 200, 30));
    EXPECT_EQ(resize_lanczos(flat, QSize(2, 3)).pixelColor(1, 1), QColor(10, 200, 30));

    // Left half opaque blue, right half fully transparent red: no red appears.
    QImage half(8, 8, QImage::Format_RGBA8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) half.setPixelColor(x, y, x < 4 ? QColor(0, 0, 255, 255) : QColor(255, 0, 0, 0));
    // The picture grows fivefold, so the edge between blue and transparent falls at x = 20. There
    // the filter mixes both halves, and red would show if colours were not weighted by their
    // alpha.
    const QImage big = resize_lanczos(half, QSize(40, 40));
    for (int x = 0; x < 40; ++x) {
        const QColor c = big.pixelColor(x, 20);
        // Nearly transparent pixels are left out, because at so low an alpha rounding makes the
        // colour unreliable and it is hardly visible anyway.
        if (c.alpha() > 16) {
            EXPECT_LT(c.red(), 40) << x;
        }
    }
}

#ifdef LUMEVA_HAVE_QTSVG
// The window icon is the square application icon at every size of the icon
// theme, not the wide word mark, and drawn in it (not blank).
TEST(Window, ApplicationIconIsSquareAtEveryThemeSize)
{
    const QIcon icon = application_icon();
    std::vector<int> sides;
    for (const QSize& size : icon.availableSizes()) {
        EXPECT_EQ(size.width(), size.height());
        sides.push_back(size.width());
        const QImage image = icon.pixmap(size).toImage();
        EXPECT_EQ(image.size(), size);
        // A blank picture has the same pixel everywhere, so a centre that differs from the corner
        // shows that something was drawn.
        EXPECT_NE(image.pixel(size.width() / 2, size.height() / 2), image.pixel(0, 0)) << size.width();
    }
    // Sorted so that the test does not depend on the order in which the icon lists its sizes; a
    // missing, extra or doubled size still fails.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (std::vector<int>{16, 22, 32, 48, 64, 128, 256}));
}
#endif

}  // namespace
}  // namespace lumeva::test
