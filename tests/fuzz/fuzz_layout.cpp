// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a layout file, composes the scene, converts it to the tag
// bitmap and writes the layout back. Only LumevaError may come out.
#include "model/errors.h"
#include "model/layout_file.h"
#include "render/base_size.h"
#include "render/scene.h"
#include "render/tag_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const lumeva::LayoutDocument doc =
            lumeva::parse_layout_document(std::string_view(reinterpret_cast<const char*>(data), size));
        const lumeva::ObjectStore store = lumeva::store_from_document(doc);
        lumeva::DrawnBoxMap boxes;
        const lumeva::RgbImage img = lumeva::compose_scene(store, &boxes);
        if (lumeva::image_to_dmn_bytes(img).size() != lumeva::TAG_BITMAP_BYTES) __builtin_trap();
        (void)lumeva::layout_document_text(store, lumeva::layout_measurer());
    } catch (const lumeva::LumevaError&) {
    }
    return 0;
}
