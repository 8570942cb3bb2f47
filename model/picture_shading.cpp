// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/picture_shading.h"

#include "model/unicode_text.h"
#include "model/value_cleaning.h"

#include <algorithm>

namespace lumeva {

// Translates shading modes to and from their stored names and settles the threshold each mode
// works with; parsing compares against dither_name, so both directions share one set of words.
std::string_view dither_name(Dither d)
{
    switch (d) {
    case Dither::FloydSteinberg: return "floyd-steinberg";
    case Dither::Atkinson: return "atkinson";
    case Dither::Ordered: return "ordered";
    case Dither::Threshold: break;
    }
    return "threshold";
}

Dither parse_dither(std::string_view name)
{
    const std::string cleaned = fold_lower(strip_unicode_space(name));
    for (Dither d : ALL_DITHERS)
        if (cleaned == dither_name(d)) return d;
    return Dither::Threshold;
}

int default_threshold(Dither d)
{
    return d == Dither::Threshold ? THRESHOLD_MODE_DEFAULT : DITHER_MODE_DEFAULT;
}

int threshold_of(const std::optional<Number>& value, Dither d)
{
    const std::int64_t v = whole_value(value, default_threshold(d));
    // Clamping happens in 64 bits before narrowing to int, so a huge value cannot wrap into the
    // range: 300 becomes 254, 0 becomes 1.
    return static_cast<int>(std::clamp<std::int64_t>(v, MIN_THRESHOLD, MAX_THRESHOLD));
}

}  // namespace lumeva
