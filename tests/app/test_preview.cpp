// SPDX-License-Identifier: GPL-3.0-or-later
// The preview update: composition, scaling, the drawn-box map, failures.
#include "app_fixture.h"

#include "app/preview_canvas.h"
#include "edit/commands.h"
#include "model/display.h"

#include <QPushButton>

namespace lumeva::test {
namespace {

TEST(Preview, ShowsTheScaledSceneAndRecordsDrawnBoxes)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();  // 120 × 60 at (60, 20)
    const std::string id = a.document().store().selected_object_id().value();
    const DrawnBox* box = a.preview().boxes().find(id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, (DrawnBox{60, 20, 180, 80}));
    ASSERT_EQ(a.preview().photo().size(), QSize(380, 165));
    EXPECT_EQ(a.preview().photo(), part<PreviewCanvas>(a, "preview_canvas")->picture());
    // Inside the rectangle (display (120, 50) → screen (154, 64)) black, outside white.
    EXPECT_EQ(a.preview().photo().pixel(154, 64), qRgb(0, 0, 0));
    EXPECT_EQ(a.preview().photo().pixel(20, 150), qRgb(255, 255, 255));

    // Moved wholly outside: nothing visible, but the box is still in the map.
    change_selected(a, [&](LayoutObject& o) { o.x = 400; });
    EXPECT_EQ(*a.preview().boxes().find(id), (DrawnBox{400, 20, 520, 80}));
    EXPECT_EQ(a.preview().photo().pixel(154, 64), qRgb(255, 255, 255));
}

TEST(Preview, AFailedUpdateKeepsPictureAndMap)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();
    const std::string id = a.document().store().selected_object_id().value();
    change_selected(a, [&](LayoutObject& o) { o.x = 0; });
    const QImage before = a.preview().photo();
    make_layout_too_costly(a);
    EXPECT_ANY_THROW(a.preview().compose());
    EXPECT_EQ(*a.preview().boxes().find(id), (DrawnBox{0, 20, 120, 80}));
    EXPECT_EQ(a.preview().photo(), before);
    // A command called directly passes the failure to its caller.
    EXPECT_ANY_THROW(nudge_object(a.document(), id, 1, 0));
    EXPECT_TRUE(h.dialogs->errors().empty());
}

TEST(Preview, CommandFailuresFromControlsShowTheErrorBox)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();
    make_layout_too_costly(a);
    part<QPushButton>(a, "btn_nudge_right_main")->click();
    const auto errors = h.dialogs->errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(errors[0].isEmpty());
    EXPECT_EQ(a.document().store().selected()->x, 61);  // the change before the failure stays
}

TEST(Preview, ComposesOnlyWhenWhatItShowsChanged)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();
    const std::string back = a.document().store().selected_object_id().value();
    a.add_textfield();
    const std::string front = a.document().store().selected_object_id().value();
    Preview& preview = a.preview();
    const auto* canvas = part<PreviewCanvas>(a, "preview_canvas");
    const int composed = preview.compositions();
    const qint64 photo = preview.photo().cacheKey();

    // Another selection, or none: the overlay follows, the picture stays.
    select_object(a.document(), back);
    EXPECT_TRUE(canvas->has_overlay());
    select_object(a.document(), std::nullopt);
    EXPECT_FALSE(canvas->has_overlay());
    select_object(a.document(), front);
    EXPECT_TRUE(canvas->has_overlay());
    EXPECT_EQ(preview.compositions(), composed);
    EXPECT_EQ(preview.photo().cacheKey(), photo);

    // Zoom and 1-bit view scale the kept picture again.
    preview.set_zoom({2});
    EXPECT_EQ(preview.photo().size(), QSize(592, 256));
    preview.set_tag_view(true);
    preview.set_zoom({PreviewZoom::FIT});
    EXPECT_EQ(preview.compositions(), composed);
    EXPECT_TRUE(canvas->has_overlay());

    // A change of a record, of the order and of the whole layout each compose once.
    nudge_object(a.document(), back, 1, 0);
    EXPECT_EQ(preview.compositions(), composed + 1);
    restack_object(a.document(), back, Restack::to_front);
    EXPECT_EQ(preview.compositions(), composed + 2);
    a.document().undo();
    EXPECT_EQ(preview.compositions(), composed + 3);
    EXPECT_EQ(*preview.boxes().find(back), (DrawnBox{61, 20, 181, 80}));
}

TEST(Preview, ADragMotionDrawsOnlyTheDraggedObject)
{
    Harness h;
    App& a = *h.app;
    for (int i = 0; i < 4; ++i) a.add_rectangle_object();
    const std::string dragged = a.document().store().selected_object_id().value();
    a.add_textfield();
    a.add_qr_object();
    select_object(a.document(), dragged);
    const DrawnBox box = *a.preview().boxes().find(dragged);
    // The rectangle's lower right part, which the text and the code leave free.
    const QPointF start((box.x2 - 15) * SCALE_X, (box.y2 - 12) * SCALE_Y);
    CanvasInteraction& canvas = canvas_interaction(a);
    canvas.press(start);
    ASSERT_EQ(canvas.drag().object, dragged);
    canvas.move(start + QPointF(10, 0));
    canvas.move(start + QPointF(20, 5));
    EXPECT_EQ(a.preview().objects_drawn(), 1u);
    canvas.release(start + QPointF(20, 5));
    // What the motions left is what a composition of everything gives.
    EXPECT_EQ(*a.preview().picture(), compose_scene(a.document().store()));
}

}  // namespace
}  // namespace lumeva::test
