// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/document.h"
#include "edit/object_editing.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// Tests the document's change cycle: an edit function given to apply runs on the store and comes
// out as an undo step, a report to the listener and a new modified state. three supplies the
// starting store, same compares two stores, and Recorder collects the reports. The tests hand a
// store over with reset and, where they check a way back, copy d.store() first, since the
// document's own store moves on. Merge keys, saving, nesting and exceptions are then played
// against this cycle to show where one step ends and the next begins.
LayoutObject record(const std::string& id, ObjectKind type, double x)
{
    LayoutObject o;
    o.id = id;
    o.type = type;
    o.x = x;
    o.y = 10;
    o.width = 40;
    o.height = 20;
    o.rotation = 0.0;
    if (type == ObjectType::TEXT) o.text = "Hallo";
    if (type == ObjectType::RECT) o.fill = Colour::black;
    if (type == ObjectType::IMAGE) {
        o.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(3, 7);
    }
    return o;
}

// Three records, the rectangle selected.
ObjectStore three()
{
    ObjectStore s;
    s.add_front(record("text0001", ObjectType::TEXT, 5));
    s.add_front(record("pict0001", ObjectType::IMAGE, 50));
    s.add_front(record("rect0001", ObjectType::RECT, 100));
    s.select("rect0001");
    return s;
}

// The selected object counts too, so undo and redo pass only if they bring back the selection
// along with records and order.
bool same(const ObjectStore& a, const ObjectStore& b)
{
    return a.objects() == b.objects() && a.object_order() == b.object_order() &&
           a.selected_object_id() == b.selected_object_id();
}

// The listener captures this, so a recorder must stay at its address and outlive the document's
// calls to it. Attaching after reset keeps the list to what the test itself causes.
struct Recorder {
    std::vector<ChangeReport> reports;
    void attach(Document& d)
    {
        d.set_listener([this](const ChangeReport& r) { reports.push_back(r); });
    }
};

}  // namespace

TEST(Document, EachCommandIsOneStepAndItsUndoRestoresTheStoreExactly)
{
    struct Case {
        const char* name;
        std::function<void(ObjectStore&)> edit;
        std::vector<std::string> changed;  // the ids the report names
        bool order;
    };
    // The edits write through plain record pointers and do not say what they touched, so the ids
    // and the order flag have to be found by the document. Restacking alone names no id, only the
    // order; adding or removing a record sets both.
    const std::vector<Case> cases = {
        {"create", [](ObjectStore& s) { s.select(s.add_front(record("qrco0001", ObjectType::QR, 1))); },
         {"qrco0001"}, true},
        {"delete", [](ObjectStore& s) { s.remove("pict0001"); }, {"pict0001"}, true},
        {"duplicate",
         [](ObjectStore& s) {
             LayoutObject copy = *s.selected();
             copy.id = "rect0002";
             s.select(s.add_in_front_of(std::move(copy), "rect0001"));
         },
         {"rect0002"}, true},
        {"move", [](ObjectStore& s) { nudge(*s.selected(), 3, -2); }, {"rect0001"}, false},
        {"rotate", [](ObjectStore& s) { set_object_rotation_keep_center(*s.selected(), 30); }, {"rect0001"}, false},
        {"align", [](ObjectStore& s) { align_left(*s.get_object("text0001")); }, {"text0001"}, false},
        {"arrange", [](ObjectStore& s) { s.send_to_back("rect0001"); }, {}, true},
        {"panel edit", [](ObjectStore& s) { s.get_object("text0001")->bold = true; }, {"text0001"}, false},
        {"picture flip", [](ObjectStore& s) { s.get_object("pict0001")->flip_h = true; }, {"pict0001"}, false},
        // Pictures compare by their bytes object: equal bytes loaded again are a change.
        {"picture replaced",
         [](ObjectStore& s) {
             s.get_object("pict0001")->image_bytes = std::make_shared<const std::vector<std::uint8_t>>(3, 7);
         },
         {"pict0001"}, false},
        {"picture dropped", [](ObjectStore& s) { s.get_object("pict0001")->image_bytes.reset(); }, {"pict0001"}, false},
        {"clear", [](ObjectStore& s) { s.clear(); }, {"pict0001", "rect0001", "text0001"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Document d;
        d.reset(three());
        Recorder rec;
        rec.attach(d);
        const ObjectStore start = d.store();

        d.apply(c.edit);
        ASSERT_EQ(rec.reports.size(), 1u);
        auto named = rec.reports[0].objects;
        // The report promises no order of ids, so they are sorted to match the table, whose lists
        // are written in alphabetical order.
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, c.changed);
        EXPECT_EQ(rec.reports[0].order, c.order);
        EXPECT_FALSE(rec.reports[0].layout);
        const ObjectStore after = d.store();
        EXPECT_TRUE(d.modified());

        ASSERT_TRUE(d.undo());
        EXPECT_TRUE(same(d.store(), start));
        // Undo reports a change of layout, which the command itself did not. The store from reset
        // counts as saved, so being back there is also unmodified.
        EXPECT_TRUE(rec.reports.back().layout);
        EXPECT_FALSE(d.can_undo());
        EXPECT_FALSE(d.modified());

        ASSERT_TRUE(d.redo());
        EXPECT_TRUE(same(d.store(), after));
        EXPECT_FALSE(d.can_redo());
    }
}

// Selection lives in the store but is kept out of the history: the listener hears of it, yet there
// is nothing to undo and nothing to save.
TEST(Document, SelectingAloneIsNoStepButIsReported)
{
    Document d;
    d.reset(three());
    Recorder rec;
    rec.attach(d);
    d.select("text0001");
    ASSERT_EQ(rec.reports.size(), 1u);
    EXPECT_TRUE(rec.reports[0].selection);
    EXPECT_TRUE(rec.reports[0].objects.empty());
    EXPECT_FALSE(d.can_undo());
    EXPECT_FALSE(d.modified());

    // A command that changes nothing is neither a step nor reported.
    d.apply([](ObjectStore& s) { s.move_forward(s.object_order().front()); });
    EXPECT_EQ(rec.reports.size(), 1u);
    EXPECT_FALSE(d.can_undo());
}

// Steps join when they carry the same key, follow each other directly and no end_merge lies
// between. That gives five here: two drags, "H" and "Ha" as one, the bold change without a key,
// and "Hal", which cannot reach back past it.
TEST(Document, StepsWithOneMergeKeyJoinUntilTheMergeEnds)
{
    Document d;
    d.reset(three());
    const ObjectStore start = d.store();
    // A drag: every motion a command, one step from press to release.
    for (int i = 1; i <= 5; ++i)
        d.apply([&](ObjectStore& s) { place_drawn_box_at(*s.selected(), 10 * i, 20); }, "drag");
    d.end_merge();
    // The next drag is a step of its own.
    d.apply([](ObjectStore& s) { nudge(*s.selected(), 1, 0); }, "drag");
    d.end_merge();
    // Typing, interrupted by another command: two steps.
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "H"; }, "text");
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "Ha"; }, "text");
    d.apply([](ObjectStore& s) { s.get_object("text0001")->bold = true; });
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "Hal"; }, "text");

    int steps = 0;
    while (d.undo()) ++steps;
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(same(d.store(), start));

    // A merge key does not join a step made before an undo.
    d.redo();
    // The redone drag is now the latest step and has the same key. Had the nudge joined it, the
    // second undo below would find nothing to take back.
    d.apply([](ObjectStore& s) { nudge(*s.selected(), 0, 1); }, "drag");
    EXPECT_TRUE(d.undo());
    EXPECT_TRUE(d.undo());
    EXPECT_TRUE(same(d.store(), start));
}

// The failing edit carries the same key as the typing before it and removes a record before it
// throws. The exception must reach the caller, the removal must be rolled back without a report,
// and the earlier typing must remain one intact step.
TEST(Document, AFailingCommandLeavesNoStepAndNoChange)
{
    Document d;
    d.reset(three());
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "eins"; }, "text");
    Recorder rec;
    rec.attach(d);
    const ObjectStore before = d.store();
    EXPECT_THROW(d.apply(
                     [](ObjectStore& s) {
                         s.remove("pict0001");
                         throw std::runtime_error("kaputt");
                     },
                     "text"),
                 std::runtime_error);
    EXPECT_TRUE(same(d.store(), before));
    EXPECT_TRUE(rec.reports.empty());
    ASSERT_TRUE(d.undo());
    EXPECT_FALSE(d.can_undo());
}

// apply is called again from inside an edit. The inner removal becomes part of the outer step, so
// one record is left of three and a single undo returns both others.
TEST(Document, NestedCommandsAreOneStep)
{
    Document d;
    d.reset(three());
    const ObjectStore start = d.store();
    d.apply([&](ObjectStore& s) {
        s.remove("text0001");
        d.apply([](ObjectStore& inner) { inner.remove("pict0001"); });
    });
    EXPECT_EQ(d.store().size(), 1u);
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(same(d.store(), start));
    EXPECT_FALSE(d.can_undo());
}

// Modified means that the current state is not the one last saved, not that steps exist. After a
// save, undo therefore makes the document modified and redo makes it clean. Saving also ends a
// merge; otherwise "xy" would join the step of "x", and undoing it would go past the saved state.
TEST(Document, TheCleanStateFollowsSaveAndUndo)
{
    Document d;
    d.reset(three(), "/tmp/a.lumeva");
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(d.path(), "/tmp/a.lumeva");
    d.apply([](ObjectStore& s) { nudge(*s.selected(), 1, 0); });
    d.apply([](ObjectStore& s) { nudge(*s.selected(), 1, 0); });
    EXPECT_TRUE(d.modified());
    d.mark_saved("/tmp/b.lumeva");
    EXPECT_FALSE(d.modified());
    EXPECT_EQ(d.path(), "/tmp/b.lumeva");

    d.undo();
    EXPECT_TRUE(d.modified());
    d.redo();
    EXPECT_FALSE(d.modified());

    // Typing right after a save starts a new step, so undoing it is clean again.
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "x"; }, "text");
    d.mark_saved("/tmp/b.lumeva");
    d.apply([](ObjectStore& s) { s.get_object("text0001")->text = "xy"; }, "text");
    EXPECT_TRUE(d.modified());
    d.undo();
    EXPECT_FALSE(d.modified());

    // Saved, undone, then changed otherwise: the saved state is gone for good.
    d.undo();
    d.apply([](ObjectStore& s) { s.get_object("text0001")->bold = true; });
    EXPECT_TRUE(d.modified());
    // The saved state lay ahead as a redo step, and the bold change discarded it. This undo
    // reaches the state before "x" was typed, which was not the one saved.
    d.undo();
    EXPECT_TRUE(d.modified());

    // A fresh document has no history and nothing unsaved.
    d.reset(ObjectStore{});
    EXPECT_FALSE(d.modified());
    EXPECT_FALSE(d.can_undo());
    EXPECT_FALSE(d.can_redo());
    EXPECT_TRUE(d.path().empty());
}

TEST(Document, EveryStateSharesThePictureBytes)
{
    Document d;
    d.reset(three());
    // Addresses are compared, not contents: a step that copied the picture would hold equal bytes
    // elsewhere and go unnoticed by a comparison of values.
    const auto* bytes = d.store().get_object("pict0001")->image_bytes.get();
    const auto bytes_now = [&d] { return d.store().get_object("pict0001")->image_bytes.get(); };

    // A drag of the picture (one merged step), then one of another object.
    for (int i = 0; i < 5; ++i) d.apply([](ObjectStore& s) { nudge(*s.get_object("pict0001"), 1, 0); }, "drag");
    d.end_merge();
    d.apply([](ObjectStore& s) { nudge(*s.get_object("text0001"), 1, 0); }, "drag");
    d.end_merge();
    d.apply([](ObjectStore& s) { s.remove("pict0001"); });

    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(d.undo());
        if (step > 0) {
            EXPECT_EQ(bytes_now(), bytes) << "undo " << step;
        }
    }
    while (d.redo()) {
        // The last redo removes the picture again, and bytes_now would then dereference a missing
        // record.
        if (d.store().get_object("pict0001")) {
            EXPECT_EQ(bytes_now(), bytes);
        }
    }
}

// The nudges have no merge key, so each is a step of its own. The three oldest are dropped, and
// undoing as far as possible stops at x = 103 instead of 100.
TEST(Document, TheOldestStepsBeyondTheLimitAreDropped)
{
    Document d;
    d.reset(three());
    for (std::size_t i = 0; i < Document::MAX_UNDO_STEPS + 3; ++i)
        d.apply([](ObjectStore& s) { nudge(*s.selected(), 1, 0); });
    std::size_t steps = 0;
    while (d.undo()) ++steps;
    EXPECT_EQ(steps, Document::MAX_UNDO_STEPS);
    EXPECT_EQ(d.store().selected()->x, 100 + 3);
    EXPECT_TRUE(d.modified());  // the saved state was dropped
}
