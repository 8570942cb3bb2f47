// SPDX-License-Identifier: GPL-3.0-or-later
#include "edit/commands.h"

#include "edit/object_editing.h"
#include "model/picture_shading.h"
#include "model/translate.h"
#include "model/value_cleaning.h"
#include "render/base_size.h"
#include "render/text_layout.h"

#include <algorithm>
#include <initializer_list>
#include <set>
#include <tuple>

namespace lumeva {

namespace {

// An empty list of kinds accepts every record; ANY relies on this.
bool _kind_in(const LayoutObject& obj, std::initializer_list<ObjectKind> kinds)
{
    return kinds.size() == 0 || std::find(kinds.begin(), kinds.end(), obj.type) != kinds.end();
}

// Runs change on the record as one step named name. A drag gesture joins the
// step before it while that was the same action on the same record.
template <class Change>
bool _change(Document& doc, const std::string& id, const std::string& name, std::initializer_list<ObjectKind> kinds,
             Change change, Gesture gesture = Gesture::single)
{
    // The check runs before apply, so an unknown id or a kind outside the list returns false
    // without starting a step.
    const LayoutObject* found = doc.store().get_object(id);
    if (!found || !_kind_in(*found, kinds)) return false;
    // The key holds both the step name and the id, so dragging a second record, or another action
    // on the same one, gives a different key. A single gesture passes an empty key.
    const std::string merge_key = gesture == Gesture::drag ? name + '\n' + id : std::string();
    return doc.apply(
        [&](ObjectStore& store) {
            // The record is looked up again in the store that apply hands over; found is a const
            // pointer from the lookup outside the step and is not written through.
            if (LayoutObject* obj = store.get_object(id)) change(*obj);
        },
        merge_key, name);
}

// Sets one optional field, chosen by a pointer to member, through _change. No gesture is passed
// on, so each call counts as single. The value is moved into the record, so the change is good for
// one run.
template <class Value>
bool _set(Document& doc, const std::string& id, const std::string& name, std::initializer_list<ObjectKind> kinds,
          std::optional<Value> LayoutObject::*field, Value value)
{
    return _change(doc, id, name, kinds, [&](LayoutObject& obj) { obj.*field = std::move(value); });
}

constexpr std::initializer_list<ObjectKind> ANY = {};
constexpr std::initializer_list<ObjectKind> TEXTS = {ObjectKind::text};
constexpr std::initializer_list<ObjectKind> CODES = {ObjectKind::qr, ObjectKind::barcode};

std::string _added_name(ObjectKind kind)
{
    // There is no default label, so a compiler that checks enum switches can point out a kind
    // added later. The empty return below the switch is for a value that matches no case.
    switch (kind) {
    case ObjectKind::text: return tr_text("Steps", "Text einfügen");
    case ObjectKind::image: return tr_text("Steps", "Bild einfügen");
    case ObjectKind::rect: return tr_text("Steps", "Rechteck einfügen");
    case ObjectKind::qr: return tr_text("Steps", "QR-Code einfügen");
    case ObjectKind::barcode: return tr_text("Steps", "Barcode einfügen");
    }
    return {};
}

}  // namespace

std::string add_object(Document& doc, LayoutObject obj)
{
    std::string id;
    // The name is taken from the record before the lambda moves the record into the store.
    const std::string name = _added_name(obj.type);
    doc.apply(
        [&](ObjectStore& store) {
            // The store may give the record another id than it came with, so the returned one is
            // what gets selected and handed to the caller.
            id = store.add_front(std::move(obj));
            store.select(id);
        },
        {}, name);
    return id;
}

namespace {

// The shared body of deleting and cutting, which differ here just in the step name. The whole list
// goes through one apply, so it is undone as one step.
bool _remove(Document& doc, const std::vector<std::string>& ids, const std::string& name)
{
    // One id that names a record is enough to go on. An empty list, or one of unknown ids, returns
    // false before apply is called.
    const bool any = std::any_of(ids.begin(), ids.end(), [&](const std::string& id) { return doc.store().get_object(id); });
    if (!any) return false;
    return doc.apply(
        [&](ObjectStore& store) {
            for (const std::string& id : ids) store.remove(id);
            // Runs after the whole loop, so the selection cannot land on a record that is about to
            // go. The check is needed because front() must not be called on an empty order.
            if (!store.object_order().empty()) store.select(store.object_order().front());
        },
        {}, name);
}

}  // namespace

bool delete_object(Document& doc, const std::string& id)
{
    return _remove(doc, {id}, tr_text("Steps", "Löschen"));
}

bool delete_objects(Document& doc, const std::vector<std::string>& ids)
{
    return _remove(doc, ids, tr_text("Steps", "Löschen"));
}

bool cut_objects(Document& doc, const std::vector<std::string>& ids)
{
    return _remove(doc, ids, tr_text("Steps", "Ausschneiden"));
}

namespace {

// Where a record stands, for finding a paste's copy over its source.
std::tuple<ObjectKind, int, int> _spot(const LayoutObject& obj, int shift = 0)
{
    // The kind is part of the spot, so a text and a rectangle at the same place do not collide.
    // The shift lets a new place be tested without moving the record.
    return {obj.type, truncated_field(obj.x, 0) + shift, truncated_field(obj.y, 0) + shift};
}

}  // namespace

std::vector<std::string> paste_objects(Document& doc, std::vector<LayoutObject> objects)
{
    std::vector<std::string> ids;
    if (objects.empty()) return ids;
    constexpr int STEP = 10;
    constexpr int MAX_STEPS = 1000;  // beyond, wherever it lands
    // Holds the spots of the records already in the document. Pasted records are not compared with
    // each other, so two that share a place keep sharing it.
    std::set<std::tuple<ObjectKind, int, int>> taken;
    for (const LayoutObject& obj : doc.store().objects()) taken.insert(_spot(obj));
    int shift = 0;
    const auto lands_on_another = [&] {
        // One collision moves the whole group, which keeps the distances between the pasted
        // records.
        return std::any_of(objects.begin(), objects.end(),
                           [&](const LayoutObject& o) { return taken.count(_spot(o, shift)) > 0; });
    };
    // Pasting a copy of a record at (20, 30) collides at shift 0 and lands at (30, 40). Pasting it
    // again finds both places taken and lands at (40, 50). The search ends after 1000 steps, at a
    // shift of 10000.
    for (int i = 0; i < MAX_STEPS && lands_on_another(); ++i) shift += STEP;
    if (shift != 0)
        for (LayoutObject& obj : objects) nudge(obj, shift, shift);
    doc.apply(
        [&](ObjectStore& store) {
            // Each record goes in front of the one before it, which is why the last ends up
            // front-most. ids keeps the order of the input, and select_all_of needs it complete,
            // so it follows the loop.
            for (LayoutObject& obj : objects) ids.push_back(store.add_front(std::move(obj)));
            store.select_all_of(ids);
        },
        {}, tr_text("Steps", "Einfügen"));
    return ids;
}

std::optional<std::string> duplicate_object(Document& doc, const std::string& id)
{
    const LayoutObject* source = doc.store().get_object(id);
    if (!source) return std::nullopt;
    // The copy is finished before apply runs, because source points into the store that apply
    // changes.
    LayoutObject copy = *source;
    copy.id = new_id();
    // A source at (40, 10) gives a copy at (48, 18). Unlike a paste, this does not look for a free
    // place, so duplicating the same source twice puts both copies on one spot.
    copy.x = truncated_field(source->x, 0) + 8;
    copy.y = truncated_field(source->y, 0) + 8;
    std::string copy_id;
    doc.apply(
        [&](ObjectStore& store) {
            // Only the place directly in front of the source is taken; records that were further
            // forward stay in front of the copy.
            copy_id = store.add_in_front_of(std::move(copy), id);
            store.select(copy_id);
        },
        {}, tr_text("Steps", "Duplizieren"));
    return copy_id;
}

void select_object(Document& doc, const std::optional<std::string>& id)
{
    // Goes to the document directly and not through apply, so it carries no step name or merge
    // key.
    doc.select(id);
}

bool move_object_box(Document& doc, const std::string& id, int box_x, int box_y, Gesture gesture)
{
    // A drag calls this for each motion with the same name and id, so the merge keys match. The
    // position is absolute, so a skipped motion does no harm.
    return _change(doc, id, tr_text("Steps", "Verschieben"), ANY,
                   [&](LayoutObject& obj) { place_drawn_box_at(obj, box_x, box_y); }, gesture);
}

bool nudge_object(Document& doc, const std::string& id, int dx, int dy)
{
    // Shares its step name with move_object_box but passes no gesture, so its merge key is empty
    // and it does not join a drag.
    return _change(doc, id, tr_text("Steps", "Verschieben"), ANY, [&](LayoutObject& obj) { nudge(obj, dx, dy); });
}

bool turn_object(Document& doc, const std::string& id, double rotation)
{
    return _change(doc, id, tr_text("Steps", "Drehen"), ANY,
                   [&](LayoutObject& obj) { set_object_rotation_keep_center(obj, rotation); });
}

bool turn_object_about(Document& doc, const std::string& id, double rotation, double cx, double cy, Gesture gesture)
{
    // The caller gives the centre, whereas turn_object leaves it to the record's own box. Passing
    // the same point for a whole drag keeps the centre from being derived anew at each motion.
    return _change(doc, id, tr_text("Steps", "Drehen"), ANY,
                   [&](LayoutObject& obj) { set_object_rotation_keep_center_at(obj, rotation, cx, cy); }, gesture);
}

bool resize_object(Document& doc, const std::string& id, const LayoutObject& start, const DrawnBox& start_box,
                   Handle corner, int mx, int my, Gesture gesture)
{
    // Each motion hands over the state at the press together with the current pointer position, so
    // the caller must keep start and start_box unchanged for the whole drag.
    return _change(doc, id, tr_text("Steps", "Größe ändern"), ANY,
                   [&](LayoutObject& obj) { resize_object_from_start(obj, start, start_box, corner, mx, my); },
                   gesture);
}

bool place_object(Document& doc, const std::string& id, Placement placement)
{
    return _change(doc, id, tr_text("Steps", "Ausrichten"), ANY, [&](LayoutObject& obj) {
        // An object that draws nothing stays where it is.
        switch (placement) {
        case Placement::left: align_left(obj); break;
        case Placement::right: align_right(obj); break;
        case Placement::top: align_top(obj); break;
        case Placement::bottom: align_bottom(obj); break;
        case Placement::centre_horizontal: center_horizontal(obj); break;
        case Placement::centre_vertical: center_vertical(obj); break;
        }
    });
}

std::string restack_step_name(Restack restack)
{
    switch (restack) {
    case Restack::to_front: return tr_text("Steps", "Ganz nach vorne");
    case Restack::forward: return tr_text("Steps", "Nach vorne");
    case Restack::backward: return tr_text("Steps", "Nach hinten");
    case Restack::to_back: return tr_text("Steps", "Ganz nach hinten");
    }
    return {};
}

bool restack_object(Document& doc, const std::string& id, Restack restack)
{
    // The order belongs to the store and not to a field of the record, so this calls apply itself
    // instead of _change and has to check the id on its own.
    if (!doc.store().get_object(id)) return false;
    const std::string name = restack_step_name(restack);
    return doc.apply(
        [&](ObjectStore& store) {
            switch (restack) {
            case Restack::to_front: store.bring_to_front(id); break;
            case Restack::forward: store.move_forward(id); break;
            case Restack::backward: store.move_backward(id); break;
            case Restack::to_back: store.send_to_back(id); break;
            }
        },
        {}, name);
}

bool set_text(Document& doc, const std::string& id, std::string text, Gesture gesture)
{
    return _change(doc, id, tr_text("Steps", "Text ändern"), TEXTS,
                   [&](LayoutObject& obj) { obj.text = std::move(text); }, gesture);
}

bool set_font_size(Document& doc, const std::string& id, int size)
{
    // Naming Number as the type lets the clamped int convert to what the field holds. A size of -5
    // is stored as 0.
    return _set<Number>(doc, id, tr_text("Steps", "Schriftgröße ändern"), TEXTS, &LayoutObject::font_size,
                        std::clamp(size, 0, NUMBER_LIMIT));
}

bool set_line_spacing(Document& doc, const std::string& id, int spacing)
{
    return _set<Number>(doc, id, tr_text("Steps", "Zeilenabstand ändern"), TEXTS, &LayoutObject::line_spacing,
                        std::clamp(spacing, 0, NUMBER_LIMIT));
}

bool set_font_family(Document& doc, const std::string& id, FontFamilyValue family)
{
    return _set(doc, id, tr_text("Steps", "Schriftart ändern"), TEXTS, &LayoutObject::font_family, std::move(family));
}

bool set_text_style(Document& doc, const std::string& id, TextStyle style, bool on)
{
    // Each style has its own field and its own step name, so switching on bold and then italic
    // makes two differently named changes.
    switch (style) {
    case TextStyle::bold: return _set(doc, id, tr_text("Steps", "Fett"), TEXTS, &LayoutObject::bold, on);
    case TextStyle::italic: return _set(doc, id, tr_text("Steps", "Kursiv"), TEXTS, &LayoutObject::italic, on);
    case TextStyle::underline:
        return _set(doc, id, tr_text("Steps", "Unterstrichen"), TEXTS, &LayoutObject::underline, on);
    case TextStyle::strike:
        return _set(doc, id, tr_text("Steps", "Durchgestrichen"), TEXTS, &LayoutObject::strike, on);
    }
    return false;
}

bool set_text_align(Document& doc, const std::string& id, AlignValue align)
{
    return _set(doc, id, tr_text("Steps", "Textausrichtung ändern"), TEXTS, &LayoutObject::align, std::move(align));
}

bool set_text_colour(Document& doc, const std::string& id, TextColourValue colour)
{
    return _set(doc, id, tr_text("Steps", "Textfarbe ändern"), TEXTS, &LayoutObject::text_color, std::move(colour));
}

bool set_text_box(Document& doc, const std::string& id, bool on)
{
    const LayoutObject* obj = doc.store().get_object(id);
    // The null check comes first because the later tests read the record. Asking for the state the
    // text already has returns false and starts no step.
    if (!obj || !obj->is(ObjectKind::text) || on == bool(text_box_size(*obj))) return false;
    BaseSize size{0, 0};
    if (on) {
        // A blank text has no drawn size: it keeps the size it was given.
        if (layout_text(*obj)) size = get_object_base_size(*obj);
        else size = {std::max(12, rounded_field(obj->width, 100)), std::max(12, rounded_field(obj->height, 50))};
    }
    // Width and height are set or cleared together, so this command does not leave half a box
    // behind.
    return _change(doc, id, tr_text("Steps", "Feste Box ein/aus"), TEXTS, [&](LayoutObject& o) {
        if (on) {
            o.box_width = size.width;
            o.box_height = size.height;
        } else {
            o.box_width.reset();
            o.box_height.reset();
        }
    });
}

bool set_text_box_size(Document& doc, const std::string& id, int width, int height)
{
    return _change(doc, id, tr_text("Steps", "Boxgröße ändern"), TEXTS, [&](LayoutObject& o) {
        // The lower bound is 1, not 0 as for the font size: a width of 0 is stored as 1. Both
        // sides are written even if just one differs.
        o.box_width = std::clamp(width, 1, NUMBER_LIMIT);
        o.box_height = std::clamp(height, 1, NUMBER_LIMIT);
    });
}

bool set_text_fit(Document& doc, const std::string& id, TextFit fit)
{
    // The default is stored as absent, as a file without the key reads.
    return _change(doc, id, tr_text("Steps", "Einpassen ändern"), TEXTS, [&](LayoutObject& o) {
        if (fit == TextFit::none) o.fit.reset();
        else o.fit = fit;
    });
}

bool set_text_valign(Document& doc, const std::string& id, TextValign valign)
{
    return _change(doc, id, tr_text("Steps", "Vertikal ausrichten"), TEXTS, [&](LayoutObject& o) {
        // As with the fit, the default is stored as absent: choosing top clears the field instead
        // of writing it.
        if (valign == TextValign::top) o.valign.reset();
        else o.valign = valign;
    });
}

bool set_background(Document& doc, const std::string& id, ColourValue colour)
{
    return _set(doc, id, tr_text("Steps", "Hintergrund ändern"),
                {ObjectKind::text, ObjectKind::image, ObjectKind::qr, ObjectKind::barcode}, &LayoutObject::background,
                std::move(colour));
}

bool set_invert(Document& doc, const std::string& id, bool on)
{
    // Texts and rectangles are left out, so for them the call returns false and changes nothing.
    return _set(doc, id, tr_text("Steps", "Invertieren"), {ObjectKind::image, ObjectKind::qr, ObjectKind::barcode},
                &LayoutObject::invert, on);
}

bool set_fill(Document& doc, const std::string& id, ColourValue colour)
{
    return _set(doc, id, tr_text("Steps", "Füllung ändern"), {ObjectKind::rect}, &LayoutObject::fill,
                std::move(colour));
}

bool set_stroke(Document& doc, const std::string& id, ColourValue colour)
{
    return _set(doc, id, tr_text("Steps", "Rahmenfarbe ändern"), {ObjectKind::rect}, &LayoutObject::stroke,
                std::move(colour));
}

bool set_stroke_width(Document& doc, const std::string& id, int width)
{
    // A width of 0 is allowed and stored as such; negative values are raised to it.
    return _set<Number>(doc, id, tr_text("Steps", "Rahmenbreite ändern"), {ObjectKind::rect},
                        &LayoutObject::stroke_width, std::clamp(width, 0, NUMBER_LIMIT));
}

bool set_flip(Document& doc, const std::string& id, bool horizontal, bool on)
{
    // The flag picks the field as well as the step name. The two directions are stored apart, so a
    // picture can have both on.
    return horizontal ? _set(doc, id, tr_text("Steps", "Horizontal spiegeln"), {ObjectKind::image},
                             &LayoutObject::flip_h, on)
                      : _set(doc, id, tr_text("Steps", "Vertikal spiegeln"), {ObjectKind::image},
                             &LayoutObject::flip_v, on);
}

bool set_dither(Document& doc, const std::string& id, DitherValue dither)
{
    return _change(doc, id, tr_text("Steps", "Rasterung ändern"), {ObjectKind::image}, [&](LayoutObject& obj) {
        // mode is the plain enum used for the comparisons; the value stored further down is dither
        // as it was handed in.
        const Dither mode = dither;
        // An absent shading counts as Threshold, so choosing Threshold on such a record leaves it
        // untouched. Leaving here also skips the threshold handling at the end, which is meant for
        // a real change of mode.
        if (obj.dither.value_or(Dither::Threshold) == mode) return;
        // The default stays absent, so the record is as it was before a choice.
        if (mode == Dither::Threshold)
            obj.dither.reset();
        else
            obj.dither = dither;
        // A threshold left at the old mode's default takes the new mode's; one
        // chosen by hand stays, unless it is the new mode's default anyway.
        if (obj.threshold && threshold_of(obj.threshold, mode) == default_threshold(mode)) obj.threshold.reset();
    });
}

bool set_threshold(Document& doc, const std::string& id, int threshold, Gesture gesture)
{
    // Clamped before the comparisons below, so a slider pulled past the end compares equal to the
    // limit and causes no further change.
    const int value = std::clamp(threshold, MIN_THRESHOLD, MAX_THRESHOLD);
    return _change(
        doc, id, tr_text("Steps", "Schwelle ändern"), {ObjectKind::image},
        [&](LayoutObject& obj) {
            // The default threshold depends on the shading, so the mode has to be known before the
            // value can be compared or stored.
            const Dither mode = obj.dither.value_or(Dither::Threshold);
            // Compares the threshold in effect, not the raw field: asking for the value that
            // already applies leaves the record as it is, whether that value is stored or comes
            // from the default.
            if (threshold_of(obj.threshold, mode) == value) return;
            // Dragging back to the mode's default clears the field, so the record does not differ
            // from one whose threshold was not set.
            if (value == default_threshold(mode))
                obj.threshold.reset();
            else
                obj.threshold = value;
        },
        gesture);
}

bool set_content(Document& doc, const std::string& id, std::string content, Gesture gesture)
{
    // Typing passes Gesture::drag, so keystrokes for one code share a merge key. Another code has
    // another id in its key and starts its own step.
    return _change(doc, id, tr_text("Steps", "Inhalt ändern"), CODES,
                   [&](LayoutObject& obj) { obj.content = std::move(content); }, gesture);
}

bool set_barcode_type(Document& doc, const std::string& id, BarcodeTypeValue type, std::string content)
{
    // Both fields change within one step, so undo brings the old type back together with the old
    // content, and no state in between pairs the new type with the old content.
    return _change(doc, id, tr_text("Steps", "Barcode-Typ ändern"), {ObjectKind::barcode}, [&](LayoutObject& obj) {
        obj.barcode_type = std::move(type);
        obj.content = std::move(content);
    });
}

bool set_scanned_code(Document& doc, const std::string& id, std::string content, std::optional<BarcodeTypeValue> type)
{
    return _change(doc, id, tr_text("Steps", "Code einlesen"), CODES, [&](LayoutObject& obj) {
        obj.content = std::move(content);
        // The kind is tested again because CODES also lets QR codes through. For those the content
        // is taken and the type is ignored; without a type a barcode keeps the one it has.
        if (type && obj.is(ObjectKind::barcode)) obj.barcode_type = std::move(*type);
    });
}

bool set_show_text(Document& doc, const std::string& id, bool on)
{
    return _set(doc, id, tr_text("Steps", "Klartext ein/aus"), {ObjectKind::barcode}, &LayoutObject::show_text, on);
}

bool set_code_text_size(Document& doc, const std::string& id, int size)
{
    // Applies to barcodes alone and is held between 0 and NUMBER_LIMIT, like the font size of a
    // text, but in a field of its own.
    return _set<Number>(doc, id, tr_text("Steps", "Textgröße ändern"), {ObjectKind::barcode},
                        &LayoutObject::text_size, std::clamp(size, 0, NUMBER_LIMIT));
}

}  // namespace lumeva
