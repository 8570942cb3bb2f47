// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/translate.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lumeva {

namespace {
// Supplies message texts: looks up a translation, fills its markers and formats numbers to go into
// it. The translator pointer held here is the only shared state; while it is null, tr_text returns
// the German source. decimal_text asks tr_text for its decimal mark, so numbers follow the same
// translator.
std::atomic<TextTranslator> _translator{nullptr};
}

void set_text_translator(TextTranslator translator)
{
    _translator.store(translator);
}

std::string tr_text(const char* context, const char* source)
{
    if (const TextTranslator translator = _translator.load()) return translator(context, source);
    return source;
}

std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    const std::vector<std::string_view> values(args);
    std::string out;
    out.reserve(pattern.size() + 16 * values.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // One digit is read, so "%10" is the first argument followed by "0".
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < values.size()) {
                out += values[n];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string decimal_text(double value, int decimals)
{
    decimals = std::clamp(decimals, 0, 6);
    double scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    // Whole units of the last place; a value that does not fit is shown as 0.
    const double scaled = std::isfinite(value) ? std::round(value * scale) : 0;
    // Below 9e15 a double holds whole numbers exactly, and the cast to long long stays in range.
    const bool fits = std::fabs(scaled) < 9e15;
    // The integer also loses the sign of a negative zero: -0.04 at one place prints "0,0".
    const long long units = fits ? static_cast<long long>(scaled) : 0;
    const unsigned long long magnitude =
        units < 0 ? 0ULL - static_cast<unsigned long long>(units) : static_cast<unsigned long long>(units);
    const auto whole_scale = static_cast<unsigned long long>(scale);
    std::string text = (units < 0 ? "-" : "") + std::to_string(magnitude / whole_scale);
    if (decimals == 0) return text;
    std::string fraction = std::to_string(magnitude % whole_scale);
    // Restores leading zeros: 3.05 at two places is 305 units, whose remainder 5 becomes "05".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    // The decimal mark of the catalogue's language: "," is the German source.
    return text + tr_text("Number", ",") + fraction;
}

}  // namespace lumeva
