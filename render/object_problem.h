// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/errors.h"
#include "model/layout_object.h"
#include "render/layer.h"
#include "render/rendered.h"

#include <string>
#include <vector>

namespace lumeva {

// An object whose picture, code or text could not be drawn, as the composition
// found it. The layout itself is fine: it loads, saves and draws its other
// objects; what leaves the program (a tag, a PNG) must not leave silently without it.
struct ObjectProblem {
    std::string id;       // the record's id
    std::string name;     // "Bild 2": the kind and its place among the records of that kind, back to front
    std::string message;  // "Bild 2 kann nicht gelesen werden: die PNG-Daten sind beschädigt"
    std::string reason;   // the failure alone: "die PNG-Daten sind beschädigt"
};

// A picture whose bytes are there but cannot be read (no picture format of ours,
// damaged data, Base64 that does not decode). The message is the reason alone,
// e.g. "die PNG-Daten sind beschädigt".
class UnreadablePicture : public LumevaError {
public:
    using LumevaError::LumevaError;
};

// "Text", "Bild", "Rechteck", "QR-Code" or "Barcode" and the number: the n-th
// record of its kind in drawing order (back to front, as the file lists them).
std::string object_name(ObjectKind kind, int number);

// The message for the failure of a named object: "Bild 2 kann nicht gelesen
// werden: …" for an unreadable picture, "QR-Code 1 kann nicht gezeichnet werden: …"
// for any other failure.
std::string object_problem_message(const std::string& name, const LumevaError& failure);

// The messages of the problems, one a line, each after prefix.
std::string object_problem_lines(const std::vector<ObjectProblem>& problems, const std::string& prefix = {});

// The box an object that failed to draw stands for: its stored place and size
// (100 × 50 when absent), turned by its rotation as a layer would be.
DrawnBox placeholder_box(const LayoutObject& obj);

// Draws that box onto the display picture as a dashed frame over the object's
// background (the frame white on a black background, else black).
void draw_object_placeholder(RgbImage& picture, const LayoutObject& obj, const DrawnBox& box);

}  // namespace lumeva
