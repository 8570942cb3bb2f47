#include "render/text_renderer.h"

#include "model/errors.h"

namespace lumeva {

// Text drawing arrives with the font engine; until then text draws nothing and
// cannot be measured.
std::optional<Rendered> render_text_object(const LayoutObject&)
{
    return std::nullopt;
}

BaseSize text_base_size(const LayoutObject&)
{
    throw LumevaError("Text kann noch nicht gemessen werden");
}

}  // namespace lumeva
