// SPDX-License-Identifier: GPL-3.0-or-later
// Where new objects land, and the focus a new text starts with.
#include "app_fixture.h"

#include "app/entries.h"
#include "model/display.h"

#include <QTest>

namespace lumeva::test {
namespace {

std::pair<double, double> pos(const LayoutObject* o) { return {o->x.value_or(-1), o->y.value_or(-1)}; }

TEST(NewObjectPlacement, EachKindStepsOffTheOneItWouldCoverAndStaysOnTheDisplay)
{
    Harness h;
    App& a = *h.app;
    struct Case {
        void (App::*add)();
        std::vector<std::pair<double, double>> spots;  // of the first, second, … new one
    };
    const std::vector<Case> cases = {
        {&App::add_rectangle_object, {{60, 20}, {70, 30}, {80, 40}}},
        {&App::add_qr_object, {{48, 16}, {58, 26}, {68, 36}}},
        // 140 × 80 fits three spots; the fourth stays on the last one.
        {&App::add_barcode_object, {{24, 20}, {34, 30}, {44, 40}, {44, 40}}},
    };
    const auto clear = [&] {
        const std::vector<std::string> all = a.document().store().object_order();
        delete_objects(a.document(), all);
    };
    for (const Case& c : cases) {
        clear();
        for (std::size_t i = 0; i < c.spots.size(); ++i) {
            SCOPED_TRACE(i);
            (a.*c.add)();
            const LayoutObject* o = a.document().store().selected();
            ASSERT_NE(o, nullptr);
            EXPECT_EQ(pos(o), c.spots[i]);
            EXPECT_LE(o->x.value() + o->width.value(), DISPLAY_W);
            EXPECT_LE(o->y.value() + o->height.value(), DISPLAY_H);
        }
    }

    // Another kind at the spot does not count, and a spot freed by a move is used again.
    clear();
    a.add_qr_object();
    change_selected(a, [](LayoutObject& o) {
        o.x = 60;
        o.y = 20;
        o.width = 120;
        o.height = 60;
    });
    a.add_rectangle_object();
    EXPECT_EQ(pos(a.document().store().selected()), std::make_pair(60.0, 20.0));
    change_selected(a, [](LayoutObject& o) { o.x = 0; });
    a.add_rectangle_object();
    EXPECT_EQ(pos(a.document().store().selected()), std::make_pair(60.0, 20.0));
    EXPECT_TRUE(h.dialogs->calls.empty());
}

TEST(NewObjectPlacement, ANewTextTakesTheTypingStraightAway)
{
    Harness h;
    App& a = *h.app;
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    a.add_textfield();
    ASSERT_EQ(QApplication::focusWidget(), part<FreeTextBox>(a, "text_box"));
    QTest::keyClicks(QApplication::focusWidget(), "Hallo");
    EXPECT_EQ(a.document().store().selected()->text, "Hallo");
}

}  // namespace
}  // namespace lumeva::test
