// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/layout_input.h"

#include "cli/standard_input.h"
#include "model/errors.h"
#include "model/translate.h"

#include <iostream>

namespace lumeva::cli {

// Turns a path into a layout document and a document into a picture. The composing functions form
// a chain: the document version builds a store, the version taking a rule applies it, and the one
// taking a problem list calls compose_scene and prefixes its errors.
LayoutDocument load_layout_document(const std::string& path)
{
    try {
        if (path == STANDARD_STREAM) return parse_layout_document(read_standard_input(MAX_LAYOUT_FILE_BYTES));
        return read_layout_file(path);
    } catch (const LumevaError& e) {
        throw LumevaError(tr_text("LayoutInput", "Layout konnte nicht geladen werden: ") + e.what());
    }
}

RgbImage compose_layout(const LayoutDocument& doc, const std::string& failure_prefix, const FailedObjectsRule& rule,
                        DrawnBoxMap* boxes)
{
    return compose_store(store_from_document(doc), failure_prefix, rule, boxes);
}

RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix, const FailedObjectsRule& rule,
                       DrawnBoxMap* boxes)
{
    std::vector<ObjectProblem> problems;
    DrawnBoxMap drawn;
    // Passing the problem list selects the overload that collects failures instead of refusing, so
    // the rule can be applied here.
    RgbImage picture = compose_store(store, failure_prefix, problems, &drawn);
    if (!problems.empty()) {
        if (!rule.force) throw LumevaError(object_problem_lines(problems, failure_prefix) + rule.refusal);
        std::cerr << object_problem_lines(problems, rule.forced_prefix);
    }
    // Boxes are handed over only after the rule has passed, so a refusal leaves the caller's map
    // untouched.
    if (boxes) *boxes = std::move(drawn);
    return picture;
}

RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix,
                       std::vector<ObjectProblem>& problems, DrawnBoxMap* boxes)
{
    try {
        return compose_scene(store, boxes, problems);
    } catch (const LumevaError& e) {
        throw LumevaError(failure_prefix + e.what());
    }
}

}  // namespace lumeva::cli
