// SPDX-License-Identifier: GPL-3.0-or-later
// The composer that keeps what it drew against a composition of everything:
// after every edit of a table of layouts the same pixels, boxes and problems,
// and only the changed objects drawn again.
#include "model/display.h"
#include "model/errors.h"
#include "render/scene.h"
#include "render/scene_composer.h"
#include "test_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// Checks that SceneComposer, which carries state from one compose call to the next, ends up with
// the same result as compose_scene, which is given the store alone. The builders make layout
// objects, the tests edit an ObjectStore between calls, and expect_as_composed_whole composes that
// store both ways and compares. One composer lives through a whole sequence of edits, because a
// stale leftover can only show after an earlier call. Two tests also read drawn(), which counts
// for the latest compose call alone and so must be read before the next one.
LayoutObject rect_at(double x, double y, double w, double h, Colour fill)
{
    LayoutObject o;
    o.type = ObjectKind::rect;
    o.x = x;
    o.y = y;
    o.width = w;
    o.height = h;
    o.fill = fill;
    o.stroke = Colour::black;
    return o;
}

LayoutObject text_at(double x, double y, const char* text)
{
    LayoutObject o;
    o.type = ObjectKind::text;
    o.x = x;
    o.y = y;
    o.text = text;
    return o;
}

LayoutObject code_at(ObjectKind kind, double x, double y, const char* content)
{
    LayoutObject o;
    o.type = kind;
    o.x = x;
    o.y = y;
    o.content = content;
    return o;
}

// The seed shifts a repeating pattern of black and white pixels, and only its value modulo 5
// matters: seeds 0 and 5 give equal pictures, while 0 and 42 (remainder 2) differ. At pixel (0, 0)
// seed 0 yields 0, which is black, and seed 42 yields 2, which is white. A test that wants other
// pixels must choose seeds with different remainders.
LayoutObject picture_at(double x, double y, int seed)
{
    LayoutObject o = test::image_object(test::picture_bytes(30, 20, [seed](int px, int py) {
        return (px * 7 + py * 3 + seed) % 5 < 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }));
    o.x = x;
    o.y = y;
    o.width = 60;
    o.height = 40;
    return o;
}

// The composer's picture, boxes and problems equal a composition of everything.
void expect_as_composed_whole(SceneComposer& composer, const ObjectStore& store)
{
    DrawnBoxMap kept_boxes, whole_boxes;
    std::vector<ObjectProblem> kept_problems, whole_problems;
    // This call also moves the composer on to the present store, so each use of the helper becomes
    // the starting point for the next edit.
    const RgbImage kept = composer.compose(store, &kept_boxes, kept_problems);
    const RgbImage whole = compose_scene(store, &whole_boxes, whole_problems);
    EXPECT_TRUE(kept == whole) << "the pictures differ";
    EXPECT_EQ(kept_boxes.entries(), whole_boxes.entries());
    // ASSERT rather than EXPECT: the loop below indexes both lists by the size of one, so it must
    // not run when the sizes differ.
    ASSERT_EQ(kept_problems.size(), whole_problems.size());
    for (std::size_t i = 0; i < kept_problems.size(); ++i) {
        EXPECT_EQ(kept_problems[i].id, whole_problems[i].id);
        EXPECT_EQ(kept_problems[i].message, whole_problems[i].message);
    }
}

// A layout of every kind, overlapping, with a picture that cannot be read.
ObjectStore mixed_layout()
{
    ObjectStore s;
    // Each add_front puts its object before the earlier ones, so these calls run from back to
    // front: at_back gives this picture for 0, the QR code for 3, the barcode for 4 and the
    // unreadable picture for 6. The edit table addresses objects by these places, so a change of
    // order here changes what the edits hit.
    s.add_front(picture_at(0, 0, 1));
    s.add_front(rect_at(20, 10, 120, 60, Colour::black));
    s.add_front(text_at(30, 20, "Hallo Welt"));
    s.add_front(code_at(ObjectKind::qr, 150, 10, "https://example.org"));
    s.add_front(code_at(ObjectKind::barcode, 180, 80, "12345678"));
    s.add_front(picture_at(100, 60, 2));
    LayoutObject broken = test::image_object(test::damaged_pictures().front().bytes);
    broken.x = 200;
    broken.y = 0;
    s.add_front(std::move(broken));
    s.add_front(rect_at(60, 40, 80, 50, Colour::white));
    return s;
}

// The id at a place of the drawing order, 0 the back-most.
std::string at_back(const ObjectStore& s, std::size_t from_back)
{
    // The order list starts with the front-most object, so the index is mirrored: with 8 objects,
    // place 2 from the back is index 5. The place must be below the object count, as the unsigned
    // subtraction would wrap round otherwise.
    return s.object_order()[s.object_order().size() - 1 - from_back];
}

}  // namespace

TEST(SceneComposer, EveryEditGivesWhatTheWholeCompositionGives)
{
    struct Edit {
        const char* what;
        std::function<void(ObjectStore&)> apply;
    };
    // The edits add up, each working on the layout the ones before it left, so places are counted
    // at that moment. "back to front" and "front to back" cancel out, for instance, which is why
    // place 4 is still the barcode when "object removed" runs. Inserting or reordering an entry
    // can shift the targets of all later ones.
    const std::vector<Edit> edits = {
        {"nothing", [](ObjectStore&) {}},
        {"front moved", [](ObjectStore& s) { s.get_object(s.object_order().front())->x = 70; }},
        {"front moved again", [](ObjectStore& s) { s.get_object(s.object_order().front())->x = 75; }},
        {"back moved", [](ObjectStore& s) { s.get_object(at_back(s, 0))->x = 5; }},
        {"middle text changed", [](ObjectStore& s) { s.get_object(at_back(s, 2))->text = "Anders und länger"; }},
        {"middle and front changed",
         [](ObjectStore& s) {
             // Both changes fall between two compositions, so a single compose call has to cope
             // with an object near the back and the front one at once.
             s.get_object(at_back(s, 1))->y = 30;
             s.get_object(s.object_order().front())->y = 45;
         }},
        {"code content", [](ObjectStore& s) { s.get_object(at_back(s, 3))->content = "anderer Inhalt"; }},
        {"back to front", [](ObjectStore& s) { s.bring_to_front(at_back(s, 0)); }},
        {"front to back", [](ObjectStore& s) { s.send_to_back(s.object_order().front()); }},
        {"picture replaced", [](ObjectStore& s) { s.get_object(at_back(s, 5))->image_bytes = picture_at(0, 0, 9).image_bytes; }},
        {"broken picture moved", [](ObjectStore& s) { s.get_object(at_back(s, 6))->x = 210; }},
        {"object removed", [](ObjectStore& s) { s.remove(at_back(s, 4)); }},
        {"object added in front", [](ObjectStore& s) { s.add_front(rect_at(10, 90, 40, 30, Colour::black)); }},
        {"object added behind all",
         [](ObjectStore& s) {
             // The object enters at the front and is then sent behind the rest by the id add_front
             // returned; only the final order is composed.
             const std::string id = s.add_front(text_at(0, 100, "hinten"));
             s.send_to_back(id);
         }},
        {"text emptied", [](ObjectStore& s) { s.get_object(at_back(s, 1))->text = "  "; }},
        {"everything removed", [](ObjectStore& s) { s.clear(); }},
        {"one added to nothing", [](ObjectStore& s) { s.add_front(rect_at(0, 0, 10, 10, Colour::black)); }},
    };
    ObjectStore store = mixed_layout();
    SceneComposer composer;
    // Composing before the first edit gives the composer something to keep, so that even "nothing"
    // tests a second call.
    expect_as_composed_whole(composer, store);
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.apply(store);
        expect_as_composed_whole(composer, store);
    }
}

TEST(SceneComposer, RandomEditsGiveWhatTheWholeCompositionGives)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        // Yields 0 to n - 1; n must be positive because it is the divisor.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        auto any_object = [&](int kind) {
            // x runs from -20 to 259 and y from -20 to 109, so some objects begin beyond the left
            // or top edge.
            const double x = pick(280) - 20, y = pick(130) - 20;
            switch (kind) {
            case 0: return rect_at(x, y, 1 + pick(150), 1 + pick(90), pick(2) ? Colour::black : Colour::white);
            case 1: return text_at(x, y, pick(2) ? "Zeile" : "Zwei\nZeilen");
            case 2: return code_at(ObjectKind::qr, x, y, "code");
            default: return picture_at(x, y, pick(4));
            }
        };
        ObjectStore store;
        for (int i = 0; i < 8; ++i) store.add_front(any_object(pick(4)));
        SceneComposer composer;
        expect_as_composed_whole(composer, store);
        for (int step = 0; step < 15; ++step) {
            const auto& order = store.object_order();
            // The id is copied, so it stays usable while the edits below change the order list. An
            // empty store has nothing to pick from and gets an empty id, which the switch then
            // leaves unused.
            const std::string id = order.empty() ? std::string() : order[static_cast<std::size_t>(pick(int(order.size())))];
            // An empty store is forced to 6, which lands in the default branch and adds an object;
            // the other branches need an existing id.
            switch (order.empty() ? 6 : pick(7)) {
            case 0: store.get_object(id)->x = pick(280) - 20; break;
            case 1: store.get_object(id)->rotation = 15.0 * pick(24); break;
            case 2: store.bring_to_front(id); break;
            case 3: store.send_to_back(id); break;
            case 4: store.remove(id); break;
            // Starting at 1 keeps the width from becoming zero.
            case 5: store.get_object(id)->width = 1 + pick(100); break;
            default: store.add_front(any_object(pick(4))); break;
            }
            expect_as_composed_whole(composer, store);
        }
    }
}

TEST(SceneComposer, DrawsOnlyWhatChanged)
{
    ObjectStore store;
    // A grid of three columns and three rows: i = 4 lands at (99, 43). At 60 by 40 the pictures do
    // not overlap each other, but the rectangle added next covers parts of the middle column.
    for (int i = 0; i < 9; ++i) store.add_front(picture_at((i % 3) * 99, (i / 3) * 43, i));
    store.add_front(rect_at(100, 30, 80, 60, Colour::black));
    const std::string front = store.object_order().front();
    const std::string back = at_back(store, 0);
    SceneComposer composer;
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    composer.compose(store, &boxes, problems);
    EXPECT_EQ(composer.drawn(), 10u);

    struct Case {
        const char* what;
        std::function<void()> apply;
        std::size_t drawn;
    };
    // All cases share one store and composer, so each count covers only the edit since the
    // previous case. Every move therefore uses a new coordinate; repeating the old one would
    // change nothing.
    for (const Case& c : std::vector<Case>{
             {"nothing changed", [] {}, 0},
             {"the front object moved", [&] { store.get_object(front)->x = 101; }, 1},
             {"and again", [&] { store.get_object(front)->x = 102; }, 1},
             {"the back object moved", [&] { store.get_object(back)->x = 1; }, 1},
             {"two objects moved", [&] { store.get_object(back)->x = 2; store.get_object(front)->x = 103; }, 2},
             // A picture of other bytes counts other pixels: the objects in front are drawn again.
             {"the back picture replaced", [&] { store.get_object(back)->image_bytes = picture_at(0, 0, 42).image_bytes; },
              10},
         }) {
        SCOPED_TRACE(c.what);
        c.apply();
        DrawnBoxMap kept_boxes;
        composer.compose(store, &kept_boxes, problems);
        // Read before the helper below, which composes the unchanged store again and would replace
        // the count.
        EXPECT_EQ(composer.drawn(), c.drawn);
        expect_as_composed_whole(composer, store);
    }

    // Without keeping, everything is drawn every time.
    SceneComposer plain(false);
    plain.compose(store, &boxes, problems);
    // The second call is the telling one: with an unchanged store, a composer that keeps its work
    // would report 0 here.
    plain.compose(store, &boxes, problems);
    EXPECT_EQ(plain.drawn(), 10u);
}

TEST(SceneComposer, ARefusedLayoutKeepsNothing)
{
    ObjectStore store = mixed_layout();
    SceneComposer composer;
    DrawnBoxMap boxes;
    std::vector<ObjectProblem> problems;
    composer.compose(store, &boxes, problems);
    std::vector<std::string> huge;
    // The ids are collected so that exactly these rectangles can be taken out again, leaving the
    // layout that was composed first.
    for (int i = 0; i < 6; ++i) huge.push_back(store.add_front(rect_at(0, 0, 6000, 6000, Colour::black)));
    DrawnBoxMap after_boxes = boxes;
    EXPECT_THROW(composer.compose(store, &after_boxes, problems), LumevaError);
    // A compose call that throws must leave the caller's box map as it was.
    EXPECT_EQ(after_boxes.entries(), boxes.entries());
    for (const std::string& id : huge) store.remove(id);
    expect_as_composed_whole(composer, store);
    // The store again equals the one composed before the refusal, so a composer still holding that
    // work would draw nothing. Drawing all 8 objects in the helper's call shows that the refusal
    // dropped it.
    EXPECT_EQ(composer.drawn(), store.size());
}
