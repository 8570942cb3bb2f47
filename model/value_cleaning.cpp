// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/value_cleaning.h"

#include "model/unicode_text.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeva {

namespace {

// The decimal exponent of the leading significant digit of an unsigned decimal
// text (1 for "1.5", 0 for "0.5", -2 for "0.005e0", 3 for "1e2" ...).
long _decimal_magnitude(std::string_view s)
{
    long exponent = 0;
    const auto e = s.find_first_of("eE");
    if (e != std::string_view::npos) {
        std::string_view ex = s.substr(e + 1);
        bool neg = !ex.empty() && ex[0] == '-';
        if (!ex.empty() && (ex[0] == '-' || ex[0] == '+')) ex.remove_prefix(1);
        // Capped at 100000 so that an exponent of any length cannot overflow the sum; the cap
        // still lies far outside the range of a double.
        for (char c : ex) exponent = std::min<long>(exponent * 10 + (c - '0'), 100000);
        if (neg) exponent = -exponent;
        s = s.substr(0, e);
    }
    const auto point = s.find('.');
    const std::string_view int_part = s.substr(0, point);
    const auto first = int_part.find_first_not_of('0');
    // Counts the integer digits from the first nonzero one: "0120.5" has three, so its magnitude
    // is 3 plus the exponent.
    if (first != std::string_view::npos) return exponent + static_cast<long>(int_part.size() - first);
    // A text of zeros only has no leading significant digit and gets a very small magnitude, so
    // callers take it as not too large.
    if (point == std::string_view::npos) return -100000;
    const std::string_view frac = s.substr(point + 1);
    const auto nz = frac.find_first_not_of('0');
    if (nz == std::string_view::npos) return -100000;
    // Each zero after the point lowers the magnitude by one: "0.005" has two of them and gives -2.
    return exponent - static_cast<long>(nz);
}

// A decimal number: sign, digits with an optional point (at least one digit), an
// optional exponent. No hex, no inf/nan, no digit separators.
std::optional<double> _parse_decimal(std::string_view s)
{
    // The grammar is checked by hand before the conversion because std::from_chars also accepts
    // "inf" and "nan" and stops quietly at trailing text.
    s = strip_unicode_space(s);
    if (s.empty()) return std::nullopt;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++digits; }
    }
    // The count covers both sides of the point, so "5." and ".5" pass while "." and a lone sign do
    // not.
    if (digits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exp_digits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; ++exp_digits; }
        if (exp_digits == 0) return std::nullopt;
    }
    // Whatever is left over makes the whole text no number: "12 mm" gives none rather than 12.
    if (i != s.size()) return std::nullopt;

    const bool negative = s[0] == '-';
    // std::from_chars takes no leading plus, so the sign is cut off here and a minus is applied
    // again at the return.
    std::string_view body = (s[0] == '+' || s[0] == '-') ? s.substr(1) : s;
    double v = 0;
    const auto res = std::from_chars(body.data(), body.data() + body.size(), v);
    // The same error code reports both ends of the range, and v is left unset; the magnitude tells
    // them apart. "1e400" has magnitude 401 and gives none, "1e-400" has -399 and gives 0.
    if (res.ec == std::errc::result_out_of_range) {
        // Too large is an infinity (no number); too small is zero.
        v = _decimal_magnitude(body) > 0 ? HUGE_VAL : 0.0;
        if (!std::isfinite(v)) return std::nullopt;
    } else if (res.ec != std::errc() || res.ptr != body.data() + body.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

}  // namespace

// Needs both conditions, since out of range alone also covers numbers too small for a double:
// "2e308" has magnitude 309 and overflows, "2e-400" has -399 and does not. The text must carry no
// sign and no white space, as nothing is stripped here.
bool decimal_overflows(std::string_view text)
{
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    return res.ec == std::errc::result_out_of_range && _decimal_magnitude(text) > 0;
}

// Brings each readable type to a double and checks once at the end that it is finite. Whole
// numbers beyond 2^53 may lose their last digits here, which is why read_whole handles them before
// it falls back to this function.
std::optional<double> read_number(const JsonView& value)
{
    double v;
    switch (value.type) {
    case Json::value_t::boolean: return value.boolean ? 1.0 : 0.0;
    case Json::value_t::number_integer: v = static_cast<double>(value.integer); break;
    case Json::value_t::number_unsigned: v = static_cast<double>(value.unsigned_integer); break;
    case Json::value_t::number_float: v = value.real; break;
    case Json::value_t::string: {
        auto parsed = _parse_decimal(value.text);
        if (!parsed) return std::nullopt;
        v = *parsed;
        break;
    }
    default: return std::nullopt;
    }
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<double> read_number(const Json& value)
{
    return read_number(json_view(value));
}

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast
// because casting a double outside the range of int is undefined; it also turns the infinities
// into ±NUMBER_LIMIT.
std::optional<int> round_whole(double value)
{
    if (std::isnan(value)) return std::nullopt;
    const double r = std::nearbyint(value);  // the default rounding mode: ties to even
    if (r > NUMBER_LIMIT) return NUMBER_LIMIT;
    if (r < -NUMBER_LIMIT) return -NUMBER_LIMIT;
    return static_cast<int>(r);
}

// Drops the fraction on either side of zero, so 2.9 gives 2 and -2.9 gives -2; clamping and the
// infinities work as in round_whole.
std::optional<int> trunc_whole(double value)
{
    if (std::isnan(value)) return std::nullopt;
    const double r = std::trunc(value);
    if (r > NUMBER_LIMIT) return NUMBER_LIMIT;
    if (r < -NUMBER_LIMIT) return -NUMBER_LIMIT;
    return static_cast<int>(r);
}

std::optional<std::int64_t> round_whole64(double value)
{
    if (!std::isfinite(value)) return std::nullopt;
    const double r = std::nearbyint(value);
    // -2^63 is a double; 2^63 is the first double beyond the range.
    constexpr double two_63 = 9223372036854775808.0;
    // Must be >= and not >: the largest 64-bit integer, 2^63 - 1, has no double of its own, and
    // casting 2^63 itself would be undefined.
    if (r >= two_63) return std::numeric_limits<std::int64_t>::max();
    if (r < -two_63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

namespace {
// A text of an optional sign and decimal digits, read exactly and clamped to the
// 64-bit range; none for any other text.
std::optional<std::int64_t> _whole_text(std::string_view s)
{
    s = strip_unicode_space(s);
    const bool negative = !s.empty() && s[0] == '-';
    const std::string_view digits = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? s.substr(1) : s;
    // The digits are checked first, so the conversion below can only fail by being out of range.
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    constexpr std::uint64_t max = std::numeric_limits<std::int64_t>::max();
    // The negative side reaches one further, to 2^63. On overflow from_chars leaves magnitude at
    // 0, so the error code has to be tested as well.
    if (res.ec == std::errc::result_out_of_range || magnitude > max + (negative ? 1 : 0))
        return negative ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    // 2^63 does not fit the signed type before negation, so the lowest value is returned directly
    // instead of being computed.
    if (negative) return magnitude == max + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(magnitude);
    return static_cast<std::int64_t>(magnitude);
}
}  // namespace

// Tries the exact ways first and goes through a double only for the rest. The text
// "9007199254740993" keeps its last digit this way, where a double would make it 9007199254740992;
// "2.5" is no digit text and is rounded to 2.
std::optional<std::int64_t> read_whole(const JsonView& value)
{
    if (value.type == Json::value_t::number_unsigned) {
        constexpr std::uint64_t max = std::numeric_limits<std::int64_t>::max();
        // Clamped before the cast, as an unsigned value above the signed maximum would otherwise
        // turn negative.
        return static_cast<std::int64_t>(std::min(value.unsigned_integer, max));
    }
    if (value.type == Json::value_t::number_integer) return value.integer;
    if (value.type == Json::value_t::string) {
        if (auto whole = _whole_text(value.text)) return whole;
    }
    const auto v = read_number(value);
    if (!v) return std::nullopt;
    return round_whole64(*v);
}

std::optional<std::int64_t> read_whole(const Json& value)
{
    return read_whole(json_view(value));
}

// Only a missing field gives absent; a field that is there but cannot be rounded, such as NaN,
// gives 0.
std::int64_t whole_value(const std::optional<Number>& value, std::int64_t absent)
{
    if (!value) return absent;
    if (const auto whole = value->whole()) return *whole;
    return round_whole64(*value).value_or(0);
}

// The default stands in only for values that do not read as numbers; one that is merely too large
// is clamped, so 1e12 gives 1000000000.
int _round_int(const Json& value, int default_value)
{
    const auto v = read_number(value);
    if (!v) return default_value;
    return round_whole(*v).value_or(default_value);
}

int _round_int(const std::optional<double>& value, int default_value)
{
    // Infinities are caught here because round_whole would clamp them to the limit instead of
    // giving the default.
    if (!value || !std::isfinite(*value)) return default_value;
    return round_whole(*value).value_or(default_value);
}

namespace {
// The C++ remainder takes the sign of the dividend, so -90 stays -90 and needs 360 added to become
// 270. The result lies in 0..359.
int _reduce_degrees(int r)
{
    r %= 360;
    return r < 0 ? r + 360 : r;
}
}  // namespace

// Rounds first and reduces afterwards, so 359.6 becomes 360 and then 0, and 360 itself is never
// returned. The remainder from fmod is below 360 in size, which makes the cast to int valid. A
// value that is no number counts as no rotation.
int _round_rotation(const JsonView& value)
{
    const auto v = read_number(value);
    if (!v) return 0;
    // Reduce before clamping so that huge angles keep their true remainder.
    return _reduce_degrees(static_cast<int>(std::fmod(std::nearbyint(*v), 360.0)));
}

int _round_rotation(const Json& value)
{
    return _round_rotation(json_view(value));
}

int _round_rotation(const std::optional<double>& value)
{
    if (!value || !std::isfinite(*value)) return 0;
    return _reduce_degrees(static_cast<int>(std::fmod(std::nearbyint(*value), 360.0)));
}

// Looks at the type and never at what a text says, so the strings "0" and "false" are true.
bool json_truthy(const JsonView& value)
{
    switch (value.type) {
    case Json::value_t::null: return false;
    case Json::value_t::boolean: return value.boolean;
    case Json::value_t::number_integer: return value.integer != 0;
    case Json::value_t::number_unsigned: return value.unsigned_integer != 0;
    case Json::value_t::number_float: return value.real != 0.0;
    case Json::value_t::string: return !value.text.empty();
    case Json::value_t::array:
    case Json::value_t::object: return !value.empty;
    default: return true;
    }
}

bool json_truthy(const Json& value)
{
    return json_truthy(json_view(value));
}

std::string json_to_text(const JsonView& value)
{
    // Compact output that leaves non-ASCII characters as they are; invalid UTF-8 is replaced, as
    // the library's default handler would throw.
    const auto dump = [](const Json& v) { return v.dump(-1, ' ', false, Json::error_handler_t::replace); };
    switch (value.type) {
    // Returned without the quotes and escapes that dump would add.
    case Json::value_t::string: return std::string(value.text);
    case Json::value_t::null: return {};
    case Json::value_t::boolean: return dump(Json(value.boolean));
    case Json::value_t::number_integer: return dump(Json(value.integer));
    case Json::value_t::number_unsigned: return dump(Json(value.unsigned_integer));
    case Json::value_t::number_float: return dump(Json(value.real));
    default: return value.json ? dump(*value.json) : std::string();
    }
}

std::string json_to_text(const Json& value)
{
    return json_to_text(json_view(value));
}

}  // namespace lumeva
