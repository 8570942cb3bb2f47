// SPDX-License-Identifier: GPL-3.0-or-later
// The preview update: composition, scaling, the drawn-box map, failures.
#include "app_fixture.h"

#include "app/preview_canvas.h"

#include <QPushButton>

namespace lumeva::test {
namespace {

TEST(Preview, ShowsTheScaledSceneAndRecordsDrawnBoxes)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();  // 120 × 60 at (60, 20)
    const std::string id = a.document().store().selected_object_id().value();
    const DrawnBox* box = a.rendered_bboxes.find(id);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(*box, (DrawnBox{60, 20, 180, 80}));
    ASSERT_EQ(a.preview_photo.size(), QSize(380, 165));
    EXPECT_EQ(a.preview_photo, part<PreviewCanvas>(a, "preview_canvas")->picture());
    // Inside the rectangle (display (120, 50) → screen (154, 64)) black, outside white.
    EXPECT_EQ(a.preview_photo.pixel(154, 64), qRgb(0, 0, 0));
    EXPECT_EQ(a.preview_photo.pixel(20, 150), qRgb(255, 255, 255));

    // Moved wholly outside: nothing visible, but the box is still in the map.
    change_selected(a, [&](LayoutObject& o) { o.x = 400; });
    a.update_preview();
    EXPECT_EQ(*a.rendered_bboxes.find(id), (DrawnBox{400, 20, 520, 80}));
    EXPECT_EQ(a.preview_photo.pixel(154, 64), qRgb(255, 255, 255));
}

TEST(Preview, AFailedUpdateKeepsPictureAndMap)
{
    Harness h;
    App& a = *h.app;
    a.add_rectangle_object();
    const std::string id = a.document().store().selected_object_id().value();
    change_selected(a, [&](LayoutObject& o) { o.x = 0; });
    const QImage before = a.preview_photo;
    make_layout_too_costly(a);
    EXPECT_ANY_THROW(a.update_preview());
    EXPECT_EQ(*a.rendered_bboxes.find(id), (DrawnBox{0, 20, 120, 80}));
    EXPECT_EQ(a.preview_photo, before);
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

}  // namespace
}  // namespace lumeva::test
