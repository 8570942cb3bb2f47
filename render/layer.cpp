#include "render/layer.h"

#include "model/errors.h"

#include <algorithm>

namespace lumeva {

bool raster_size_fits(std::int64_t w, std::int64_t h)
{
    return w >= 1 && h >= 1 && w <= MAX_LAYER_PIXELS && h <= MAX_LAYER_PIXELS && w * h <= MAX_LAYER_PIXELS;
}

void check_raster_size(std::int64_t w, std::int64_t h)
{
    if (raster_size_fits(w, h)) return;
    if (w < 1 || h < 1) throw LumevaError("Ungültige Bildgröße " + std::to_string(w) + " × " + std::to_string(h));
    throw LumevaError("Das Objekt ist zu groß zum Zeichnen (" + std::to_string(w) + " × " + std::to_string(h) +
                      " Pixel, höchstens " + std::to_string(MAX_LAYER_PIXELS / 1'000'000) + " Megapixel)");
}

Layer::Layer(int w, int h, Rgba fill)
{
    check_raster_size(w, h);
    w_ = w;
    h_ = h;
    px_.assign(static_cast<std::size_t>(w) * h, fill);
}

void Layer::fill(Rgba c)
{
    std::fill(px_.begin(), px_.end(), c);
}

}  // namespace lumeva
