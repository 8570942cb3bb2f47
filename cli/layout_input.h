// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/layout_file.h"
#include "render/layer.h"
#include "render/scene.h"

#include <string>
#include <vector>

namespace lumeva::cli {

// Reads a layout file, or standard input for "-"; a failure becomes "Layout
// konnte nicht geladen werden: …".
LayoutDocument load_layout_document(const std::string& path);

// What a command does with objects that cannot be drawn.
struct FailedObjectsRule {
    // Draw without them, their messages on stderr; otherwise refuse.
    bool force = false;
    // The refusal's last line, e.g. "Nicht gesendet; --force sendet ohne diese Objekte."
    std::string refusal;
    // Before each message on stderr when forced (a row's number, say): the
    // object is left out, which is no failure.
    std::string forced_prefix;
};

// The composed 296 × 128 picture of a loaded layout; a failure gets
// failure_prefix before its message. Objects that cannot be drawn are left out
// and follow the rule: without force the command ends with every such object's
// message (each after failure_prefix) and the refusal line. Records the drawn
// boxes when boxes is given.
RgbImage compose_layout(const LayoutDocument& doc, const std::string& failure_prefix, const FailedObjectsRule& rule,
                        DrawnBoxMap* boxes = nullptr);
// The same for the store made from a document.
RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix, const FailedObjectsRule& rule,
                       DrawnBoxMap* boxes = nullptr);
// The picture without the objects that cannot be drawn, those listed in problems,
// for the commands that report rather than refuse.
RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix,
                       std::vector<ObjectProblem>& problems, DrawnBoxMap* boxes = nullptr);

}  // namespace lumeva::cli
