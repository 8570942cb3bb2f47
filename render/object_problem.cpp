// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/object_problem.h"

#include "model/translate.h"
#include "render/dashed_frame.h"
#include "render/layer_ops.h"

#include <algorithm>

namespace lumeva {

namespace {

// Sizes beyond the display by far draw the same frame; the cap keeps the
// rotated size and the box within int.
constexpr int MAX_PLACEHOLDER_SIDE = 1 << 20;

// The return after the switch answers for a kind outside the listed cases, so the caller gets a
// translated word even then.
std::string _kind_name(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::text: return tr_text("ObjectNames", "Text");
    case ObjectKind::image: return tr_text("ObjectNames", "Bild");
    case ObjectKind::rect: return tr_text("ObjectNames", "Rechteck");
    case ObjectKind::qr: return tr_text("ObjectNames", "QR-Code");
    case ObjectKind::barcode: return tr_text("ObjectNames", "Barcode");
    }
    return tr_text("ObjectNames", "Objekt");
}

}  // namespace

std::string object_name(ObjectKind kind, int number)
{
    return fill_text(tr_text("ObjectNames", "%1 %2"), {_kind_name(kind), std::to_string(number)});
}

std::string object_problem_message(const std::string& name, const LumevaError& failure)
{
    // The wording follows the dynamic type, so the failure has to arrive by reference: an
    // UnreadablePicture copied into a plain LumevaError would get the second message.
    if (dynamic_cast<const UnreadablePicture*>(&failure))
        return fill_text(tr_text("ObjectNames", "%1 kann nicht gelesen werden: %2"), {name, failure.what()});
    return fill_text(tr_text("ObjectNames", "%1 kann nicht gezeichnet werden: %2"), {name, failure.what()});
}

std::string object_problem_lines(const std::vector<ObjectProblem>& problems, const std::string& prefix)
{
    std::string lines;
    for (const ObjectProblem& problem : problems) lines += prefix + problem.message + "\n";
    return lines;
}

DrawnBox placeholder_box(const LayoutObject& obj)
{
    // A zero or negative width becomes 1 and one beyond the cap becomes 1048576, so the box has at
    // least one pixel to frame.
    const int w = std::clamp(rounded_field(obj.width, 100), 1, MAX_PLACEHOLDER_SIDE);
    const int h = std::clamp(rounded_field(obj.height, 50), 1, MAX_PLACEHOLDER_SIDE);
    int turned_w = w, turned_h = h;
    const double rotation = obj.rotation.value_or(0.0);
    // An unturned object keeps w and h. A 100 × 50 object turned by 90 degrees gives 50 × 100; x
    // and y stay the top-left corner of that turned box.
    if (rotation != 0.0) rotated_size(w, h, rotation, turned_w, turned_h);
    const Offset off = render_offset(obj.type);
    // The position is capped before the offset and the turned size are added, which keeps the sums
    // for the far corner well within int.
    const int x = std::clamp(rounded_field(obj.x, 0), -MAX_PLACEHOLDER_SIDE, MAX_PLACEHOLDER_SIDE) + off.dx;
    const int y = std::clamp(rounded_field(obj.y, 0), -MAX_PLACEHOLDER_SIDE, MAX_PLACEHOLDER_SIDE) + off.dy;
    return {x, y, x + turned_w, y + turned_h};
}

void draw_object_placeholder(RgbImage& picture, const LayoutObject& obj, const DrawnBox& box)
{
    // Only the part on the display is made: the box may be far larger.
    const int x1 = std::max(0, box.x1), y1 = std::max(0, box.y1);
    // On a picture 296 wide, a box from 250 to 350 leaves the columns 250 to 295, a layer 46 wide.
    const int x2 = std::min(picture.width, box.x2), y2 = std::min(picture.height, box.y2);
    // A box wholly off the display would give the layer a zero or negative size.
    if (x1 >= x2 || y1 >= y2) return;
    const Rgba background = colour_mode_fill(obj.background);
    Layer layer(x2 - x1, y2 - y1, background);
    const Rgba frame = background == OPAQUE_BLACK ? OPAQUE_WHITE : OPAQUE_BLACK;
    // The frame is placed relative to the clipped layer but keeps the full box size. With box.x1
    // at -30 the layer starts at 0 and the frame at -30, so the cut edge gets no false line along
    // the display border.
    draw_dashed_frame(layer, box.x1 - x1, box.y1 - y1, box.x2 - box.x1, box.y2 - box.y1, frame);
    composite_over(picture, layer, x1, y1);
}

}  // namespace lumeva
