// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the picture path of an imported image object: the
// size probe, the cached decode into the dark mask, and the object drawn at an
// import size, turned, with the threshold and with a dither. Only LumevaError may
// come out (never a null result); a decoded mask must have the size of its layer
// and hold only 0 and 1.
#include "model/errors.h"
#include "model/layout_object.h"
#include "model/picture_shading.h"
#include "render/image_renderer.h"
#include "render/picture_decoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        const auto declared = lumeva::picture_pixel_size(data, size);
        auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + size);
        const auto mask = lumeva::cached_picture_mask(bytes);
        if (!mask) __builtin_trap();
        if (mask->width < 1 || mask->height < 1 ||
            mask->dark.size() != static_cast<std::size_t>(mask->width) * mask->height)
            __builtin_trap();
        for (const std::uint8_t d : mask->dark)
            if (d > 1) __builtin_trap();

        lumeva::LayoutObject obj;
        obj.type = lumeva::ObjectType::IMAGE;
        obj.image_bytes = std::move(bytes);
        const int w = declared.width;
        const int h = declared.height;
        obj.width = std::clamp(w, 1, 296);
        obj.height = std::clamp(h, 1, 128);
        obj.rotation = 45.0;
        obj.flip_h = true;
        if (!lumeva::render_image_object(obj)) __builtin_trap();
        // The same, dithered after the turn in a mode the bytes choose.
        obj.dither = lumeva::ALL_DITHERS[1 + data[size / 2] % 3];
        if (!lumeva::render_image_object(obj)) __builtin_trap();
    } catch (const lumeva::LumevaError&) {
    }
    return 0;
}
