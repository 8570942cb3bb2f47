#include "cli/layout_input.h"

#include "model/errors.h"
#include "model/translate.h"

namespace lumeva::cli {

LayoutDocument load_layout_document(const std::string& path)
{
    try {
        return read_layout_file(path);
    } catch (const LumevaError& e) {
        throw LumevaError(tr_text("LayoutInput", "Layout konnte nicht geladen werden: ") + e.what());
    }
}

RgbImage compose_layout(const LayoutDocument& doc, const std::string& failure_prefix, DrawnBoxMap* boxes)
{
    return compose_store(store_from_document(doc), failure_prefix, boxes);
}

RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix, DrawnBoxMap* boxes)
{
    try {
        return compose_scene(store, boxes);
    } catch (const LumevaError& e) {
        throw LumevaError(failure_prefix + e.what());
    }
}

}  // namespace lumeva::cli
