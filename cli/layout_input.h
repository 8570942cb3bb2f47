#pragma once

#include "model/layout_file.h"
#include "render/layer.h"
#include "render/scene.h"

#include <string>

namespace lumeva::cli {

// Reads a layout file; a failure becomes "Layout konnte nicht geladen werden: …".
LayoutDocument load_layout_document(const std::string& path);

// The composed 296 × 128 picture of a loaded layout; a rasterizer failure gets
// failure_prefix before its message. Records the drawn boxes when boxes is given.
RgbImage compose_layout(const LayoutDocument& doc, const std::string& failure_prefix, DrawnBoxMap* boxes = nullptr);
// The same for the store made from a document.
RgbImage compose_store(const ObjectStore& store, const std::string& failure_prefix, DrawnBoxMap* boxes = nullptr);

}  // namespace lumeva::cli
