// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's actions as commands over the document, without any window.
#include "edit/commands.h"
#include "render/base_size.h"
#include "render/render_object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace lumeva;

namespace {

// Runs the single-object editing commands on a small document and reads the outcome back from its
// store and undo history. record builds an object of a given kind with fixed geometry and just the
// content that kind needs; fill puts one of each kind into a store, selects the rectangle and
// hands the store over with reset. A command tells by its return value whether it changed
// anything, and a change becomes a named undo step. Each test fills a document of its own, so the
// steps it counts are those of its own calls.
LayoutObject record(const std::string& id, ObjectKind type)
{
    LayoutObject o;
    o.id = id;
    o.type = type;
    o.x = 20;
    o.y = 10;
    o.width = 60;
    o.height = 40;
    o.rotation = 0.0;
    switch (type) {
    case ObjectKind::text: o.text = "Hallo"; break;
    case ObjectKind::rect: o.fill = Colour::black; break;
    case ObjectKind::qr: o.content = "abc"; break;
    case ObjectKind::barcode: o.content = "12345678"; o.barcode_type = BarcodeType::code128; break;
    case ObjectKind::image: o.image_bytes = std::make_shared<const std::vector<std::uint8_t>>(3, 7); break;
    }
    return o;
}

// One record of each kind, the rectangle selected.
void fill(Document& d)
{
    // Each record goes to the front, so the last kind in ALL_OBJECT_KINDS ends up front-most. The
    // kind word serves as the id, which is why the tests can address "rect" or "qr" directly.
    ObjectStore s;
    for (ObjectKind k : ALL_OBJECT_KINDS) s.add_front(record(std::string(kind_word(k)), k));
    s.select("rect");
    d.reset(std::move(s));
}

}  // namespace

// Takes a table of commands through one sequence: run, check the outcome, undo, compare with the
// store from before. A new row needs a call that really changes the filled document, because the
// ASSERT on its result ends the whole test, later rows included, when a command reports no change.
TEST(Commands, EachIsOneNamedStepThatUndoRestores)
{
    struct Case {
        const char* step;
        std::function<bool(Document&)> run;
        std::function<bool(const ObjectStore&)> done;
    };
    const auto obj = [](const ObjectStore& s, const char* id) { return *s.get_object(id); };
    // The expected values follow from the start box at 20, 10 with 60 × 40: a nudge by -3, 2 gives
    // 17, 12. Some calls pass values out of range and expect them clamped: a stroke width of -4
    // becomes 0, a threshold of 500 becomes 254 and a box height of -5 becomes 1.
    const std::vector<Case> cases = {
        {"Verschieben", [](Document& d) { return move_object_box(d, "rect", 100, 50); },
         [&](const ObjectStore& s) { return obj(s, "rect").x == 100 && obj(s, "rect").y == 50; }},
        {"Verschieben", [](Document& d) { return nudge_object(d, "qr", -3, 2); },
         [&](const ObjectStore& s) { return obj(s, "qr").x == 17 && obj(s, "qr").y == 12; }},
        {"Drehen", [](Document& d) { return turn_object(d, "rect", 90); },
         [&](const ObjectStore& s) { return obj(s, "rect").rotation == 90; }},
        {"Ausrichten", [](Document& d) { return place_object(d, "rect", Placement::left); },
         [&](const ObjectStore& s) { return obj(s, "rect").x == 0; }},
        {"Ganz nach hinten", [](Document& d) { return restack_object(d, "rect", Restack::to_back); },
         [](const ObjectStore& s) { return s.object_order().back() == "rect"; }},
        {"Schriftgröße ändern", [](Document& d) { return set_font_size(d, "text", 40); },
         [&](const ObjectStore& s) { return obj(s, "text").font_size == 40; }},
        {"Fett", [](Document& d) { return set_text_style(d, "text", TextStyle::bold, true); },
         [&](const ObjectStore& s) { return obj(s, "text").bold == true; }},
        {"Text ändern", [](Document& d) { return set_text(d, "text", "Preis"); },
         [&](const ObjectStore& s) { return obj(s, "text").text == "Preis"; }},
        {"Füllung ändern", [](Document& d) { return set_fill(d, "rect", Colour::white); },
         [&](const ObjectStore& s) { return obj(s, "rect").fill == Colour::white; }},
        {"Rahmenbreite ändern", [](Document& d) { return set_stroke_width(d, "rect", -4); },
         [&](const ObjectStore& s) { return obj(s, "rect").stroke_width == 0; }},
        {"Hintergrund ändern", [](Document& d) { return set_background(d, "qr", Colour::black); },
         [&](const ObjectStore& s) { return obj(s, "qr").background == Colour::black; }},
        {"Invertieren", [](Document& d) { return set_invert(d, "image", true); },
         [&](const ObjectStore& s) { return obj(s, "image").invert == true; }},
        {"Horizontal spiegeln", [](Document& d) { return set_flip(d, "image", true, true); },
         [&](const ObjectStore& s) { return obj(s, "image").flip_h == true; }},
        {"Schwelle ändern", [](Document& d) { return set_threshold(d, "image", 500); },
         [&](const ObjectStore& s) { return obj(s, "image").threshold == 254; }},
        {"Inhalt ändern", [](Document& d) { return set_content(d, "qr", "xyz"); },
         [&](const ObjectStore& s) { return obj(s, "qr").content == "xyz"; }},
        {"Barcode-Typ ändern", [](Document& d) { return set_barcode_type(d, "barcode", BarcodeType::ean8, "1234567"); },
         [&](const ObjectStore& s) {
             return obj(s, "barcode").barcode_type == BarcodeType::ean8 && obj(s, "barcode").content == "1234567";
         }},
        {"Code einlesen", [](Document& d) { return set_scanned_code(d, "barcode", "9", BarcodeType::ean13); },
         [&](const ObjectStore& s) {
             return obj(s, "barcode").barcode_type == BarcodeType::ean13 && obj(s, "barcode").content == "9";
         }},
        {"Feste Box ein/aus", [](Document& d) { return set_text_box(d, "text", true); },
         [&](const ObjectStore& s) {
             // The size it is drawn at, so nothing moves.
             const BaseSize drawn = get_object_base_size(obj(s, "text"));
             // The copy with its box taken off stands for the text before the switch, which the
             // check cannot see any more. Equal base sizes and equal rendered layers show that the
             // new box alters neither extent nor pixels.
             LayoutObject plain = obj(s, "text");
             plain.box_width.reset();
             plain.box_height.reset();
             return obj(s, "text").box_width && drawn == get_object_base_size(plain) &&
                    render_object(obj(s, "text"))->layer == render_object(plain)->layer;
         }},
        {"Boxgröße ändern", [](Document& d) { return set_text_box_size(d, "text", 120, -5); },
         [&](const ObjectStore& s) { return obj(s, "text").box_width == 120 && obj(s, "text").box_height == 1; }},
        {"Einpassen ändern", [](Document& d) { return set_text_fit(d, "text", TextFit::wrap); },
         [&](const ObjectStore& s) { return obj(s, "text").fit == TextFit::wrap; }},
        {"Vertikal ausrichten", [](Document& d) { return set_text_valign(d, "text", TextValign::bottom); },
         [&](const ObjectStore& s) { return obj(s, "text").valign == TextValign::bottom; }},
        {"Klartext ein/aus", [](Document& d) { return set_show_text(d, "barcode", false); },
         [&](const ObjectStore& s) { return obj(s, "barcode").show_text == false; }},
        {"Löschen", [](Document& d) { return delete_object(d, "rect"); },
         [](const ObjectStore& s) { return !s.get_object("rect") && s.selected_object_id() == s.object_order().front(); }},
        {"Duplizieren", [](Document& d) { return duplicate_object(d, "rect").has_value(); },
         [&](const ObjectStore& s) {
             // Five records and the copy make six, and the copy is shifted by 8 both ways, from
             // 20, 10 to 28, 18. Lower indices are nearer the front, so it has to sit one index
             // before its source.
             return s.size() == 6 && s.selected()->x == 28 && s.selected()->y == 18 &&
                    s.object_order()[*s.order_index("rect") - 1] == s.selected()->id;
         }},
        {"Rechteck einfügen", [](Document& d) { return !add_object(d, record("rect", ObjectKind::rect)).empty(); },
         [](const ObjectStore& s) { return s.size() == 6 && s.selected_object_id() == s.object_order().front(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Document d;
        fill(d);
        const ObjectStore before = d.store();
        ASSERT_TRUE(c.run(d));
        EXPECT_TRUE(c.done(d.store()));
        EXPECT_EQ(d.undo_name(), c.step);
        ASSERT_TRUE(d.undo());
        EXPECT_EQ(d.store().objects(), before.objects());
        EXPECT_EQ(d.store().object_order(), before.object_order());
        EXPECT_EQ(d.redo_name(), c.step);
        // A single undo must empty the history, even for commands that change several fields, such
        // as barcode type and content together.
        EXPECT_FALSE(d.can_undo());
    }
}

TEST(Commands, ActionsOnAnotherKindOrNoRecordChangeNothing)
{
    Document d;
    fill(d);
    // The calls aim at a kind that lacks the property, at an id that is not in the store, or at a
    // value already in force. Each must return false and neither throw nor leave a step.
    const std::vector<std::function<bool()>> refused = {
        [&] { return set_font_size(d, "rect", 30); },       [&] { return set_fill(d, "text", Colour::white); },
        [&] { return set_background(d, "rect", Colour::white); }, [&] { return set_invert(d, "text", true); },
        [&] { return set_content(d, "image", "x"); },       [&] { return set_show_text(d, "qr", false); },
        [&] { return set_threshold(d, "qr", 100); },        [&] { return nudge_object(d, "gone", 1, 1); },
        [&] { return delete_object(d, "gone"); },           [&] { return duplicate_object(d, "gone").has_value(); },
        [&] { return set_text_box(d, "rect", true); },      [&] { return set_text_fit(d, "qr", TextFit::shrink); },
        [&] { return set_text_valign(d, "image", TextValign::middle); },
        // Switching off a box the text does not have, and choosing the default it has.
        [&] { return set_text_box(d, "text", false); },     [&] { return set_text_fit(d, "text", TextFit::none); },
        [&] { return set_text_valign(d, "text", TextValign::top); },
    };
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(refused[i]());
    }
    // One check after the loop is enough: nothing in it undoes, so a step left by one of the calls
    // would still be there.
    EXPECT_FALSE(d.can_undo());
    // Setting what is already there is no step either.
    EXPECT_FALSE(set_fill(d, "rect", Colour::black));
    EXPECT_FALSE(d.can_undo());
}

// Commands given Gesture::drag join the previous step only while action and record stay the same
// and end_merge has not come between. The calls below make six steps: two drags of the rectangle,
// one run of thresholds, one drag of the QR code, and two nudges that pass no gesture and so stay
// apart.
TEST(Commands, AGestureMergesIntoOneStepUntilItEnds)
{
    Document d;
    fill(d);
    for (int x = 0; x < 5; ++x) move_object_box(d, "rect", x, 0, Gesture::drag);
    d.end_merge();
    for (int x = 0; x < 3; ++x) move_object_box(d, "rect", x, 9, Gesture::drag);
    // Another action or another record starts a step of its own, drag or not.
    for (int t = 10; t < 13; ++t) set_threshold(d, "image", t, Gesture::drag);
    move_object_box(d, "qr", 1, 1, Gesture::drag);
    nudge_object(d, "qr", 1, 0);
    nudge_object(d, "qr", 1, 0);
    int steps = 0;
    std::vector<std::string> names;
    while (d.can_undo()) {
        // The name belongs to the step about to be taken back, so it is read before undo. The list
        // runs from the newest step to the oldest, the two nudges first.
        names.push_back(d.undo_name());
        d.undo();
        ++steps;
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Verschieben", "Verschieben", "Verschieben", "Schwelle ändern",
                                               "Verschieben", "Verschieben"}));
    // The first motion already took the rectangle from 20 to 0. Being at 20 again shows that
    // undoing a merged step returns to where the gesture began, not to one of its motions.
    EXPECT_EQ(d.store().get_object("rect")->x, 20);
}

// A threshold equal to the current mode's default is stored as absent, another one as a number.
// The default depends on the mode, 190 without dithering and 128 under Atkinson, so the order of
// calls matters: 128 is dropped because Atkinson was set before it.
TEST(Commands, ShadingKeepsAThresholdChosenByHandAndDropsADefault)
{
    Document d;
    fill(d);
    set_threshold(d, "image", 190);  // the threshold mode's default: stored as absent
    EXPECT_FALSE(d.store().get_object("image")->threshold.has_value());
    set_threshold(d, "image", 150);
    set_dither(d, "image", Dither::Atkinson);
    EXPECT_EQ(d.store().get_object("image")->threshold, 150);
    set_threshold(d, "image", 128);  // the dither modes' default
    EXPECT_FALSE(d.store().get_object("image")->threshold.has_value());
    set_dither(d, "image", Dither::Threshold);
    EXPECT_FALSE(d.store().get_object("image")->dither.has_value());
}

// Switching the box off clears its width and height but leaves fit and valign in the record, ready
// for the next time it is on. The 150 set here is therefore lost, while shrink and middle stay.
TEST(Commands, AFixedBoxComesOffAndBackWithItsFitAndValign)
{
    Document d;
    fill(d);
    ASSERT_TRUE(set_text_box(d, "text", true));
    ASSERT_TRUE(set_text_fit(d, "text", TextFit::shrink));
    ASSERT_TRUE(set_text_valign(d, "text", TextValign::middle));
    ASSERT_TRUE(set_text_box_size(d, "text", 150, 40));
    EXPECT_FALSE(set_text_box(d, "text", true));  // already on
    ASSERT_TRUE(set_text_box(d, "text", false));
    const LayoutObject& off = *d.store().get_object("text");
    EXPECT_FALSE(off.box_width || off.box_height);
    EXPECT_EQ(off.fit, TextFit::shrink);
    EXPECT_EQ(off.valign, TextValign::middle);
    // Off, the text draws as one that never had a box.
    LayoutObject never = record("text", ObjectKind::text);
    EXPECT_EQ(render_object(off)->layer, render_object(never)->layer);
    // Back on, it takes the size drawn now, not the old one.
    ASSERT_TRUE(set_text_box(d, "text", true));
    EXPECT_EQ(d.store().get_object("text")->box_width, get_object_base_size(never).width);
    // A blank text has no drawn size: the box takes its stored one.
    ASSERT_TRUE(set_text(d, "text", "  "));
    // Switching on is refused while the box is there, so it must come off first for the size to be
    // chosen anew.
    ASSERT_TRUE(set_text_box(d, "text", false));
    ASSERT_TRUE(set_text_box(d, "text", true));
    EXPECT_EQ(d.store().get_object("text")->box_width, 60);
    EXPECT_EQ(d.store().get_object("text")->box_height, 40);
}
