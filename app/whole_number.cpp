/*
 * Turns typed text into a number in one pass over its characters, rejecting a lone sign or empty
 * text.
 */
#include "app/whole_number.h"

#include "model/value_cleaning.h"

namespace lumeva {

std::optional<long long> parse_whole_number(const QString& text)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i >= t.size()) return std::nullopt;
    long long value = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        // Clamping after each digit keeps a long run of digits from growing until it overflows.
        value = std::min<long long>(value * 10 + (c - u'0'), NUMBER_LIMIT);
    }
    return negative ? -value : value;
}

}  // namespace lumeva
