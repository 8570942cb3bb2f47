// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/field_format.h"

#include "model/unicode_text.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

namespace lumeva {

namespace {

// Formats longer than this are no format (a field stays a short piece of text).
constexpr std::size_t MAX_FORMAT_BYTES = 40;
// The limit for the zeros on both sides of the separator together: "000,00" uses five.
constexpr int MAX_FORMAT_DIGITS = 30;

// Three bytes in UTF-8, so it is compared as a piece of text and never as a single char.
constexpr std::string_view EURO = "\xE2\x82\xAC";

bool _digit(char c)
{
    return c >= '0' && c <= '9';
}

// An empty text is not a number, so it gives false.
bool _all_digits(std::string_view s)
{
    if (s.empty()) return false;
    for (char c : s)
        if (!_digit(c)) return false;
    return true;
}

// Reads a pattern of zeros with an optional decimal part. "00,00" gives two whole digits, a comma
// and two decimals; "000" gives three whole digits and no decimals.
std::optional<FieldFormat> _number_format(std::string_view text)
{
    std::size_t zeros = 0;
    while (zeros < text.size() && text[zeros] == '0') ++zeros;
    if (zeros == 0) return std::nullopt;
    FieldFormat f;
    f.whole_digits = static_cast<int>(zeros);
    if (zeros == text.size()) return zeros <= MAX_FORMAT_DIGITS ? std::optional(f) : std::nullopt;
    if (text[zeros] != ',' && text[zeros] != '.') return std::nullopt;
    const std::string_view decimals = text.substr(zeros + 1);
    // A separator needs at least one zero after it and nothing else: "0," and "0,5" are no
    // formats.
    if (decimals.empty() || decimals.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    if (zeros + decimals.size() > MAX_FORMAT_DIGITS) return std::nullopt;
    f.decimal_separator = text[zeros];
    f.decimals = static_cast<int>(decimals.size());
    return f;
}

// Accepts day, month and year tokens in either case and stores them in capitals, the form
// format_field_date looks for: "tt.mm.jjjj" becomes "TT.MM.JJJJ".
std::optional<FieldFormat> _date_format(std::string_view text)
{
    std::string pattern;
    bool token = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
        // Measures how often the same letter repeats, in mixed case too. The length decides
        // whether it is a token: "TT" is one, "T" and "TTT" are not.
        std::size_t run = 0;
        const char lower = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        while (i + run < text.size() && (text[i + run] == c || text[i + run] == lower)) ++run;
        if (c == 'T' || c == 'M') {
            if (run != 2) return std::nullopt;
        } else if (c == 'J') {
            if (run != 2 && run != 4) return std::nullopt;
        } else if (c == '.' || c == '-' || c == '/' || c == ' ') {
            // Separators are copied at any length and do not count as a token.
            pattern.append(run, c);
            i += run;
            continue;
        } else {
            return std::nullopt;
        }
        pattern.append(run, c);
        token = true;
        i += run;
    }
    // Separators alone, such as "..", are no date format.
    if (!token) return std::nullopt;
    FieldFormat f;
    f.kind = FieldFormat::Kind::date;
    f.pattern = std::move(pattern);
    return f;
}

// Blanks and a euro sign around the number left out.
std::string_view _without_currency(std::string_view cell)
{
    cell = strip_unicode_space(cell);
    // Both helpers shorten cell itself and report whether they did.
    const auto drop_suffix = [&](std::string_view s) {
        if (cell.size() >= s.size() && cell.substr(cell.size() - s.size()) == s) {
            cell.remove_suffix(s.size());
            return true;
        }
        return false;
    };
    const auto drop_prefix = [&](std::string_view s) {
        if (cell.substr(0, s.size()) == s) {
            cell.remove_prefix(s.size());
            return true;
        }
        return false;
    };
    // The chain stops at the first hit, so one currency mark at most is removed. "€ 5 €" keeps its
    // leading sign and is then refused by read_field_number. Blanks between mark and number go
    // afterwards.
    if (drop_suffix(EURO) || drop_suffix("EUR") || drop_prefix(EURO) || drop_prefix("EUR"))
        cell = strip_unicode_space(cell);
    return cell;
}

// The whole part written with thousands separators sep: groups of three after a
// first group of one to three digits that starts with no 0. Its digits, or nothing.
std::optional<std::string> _grouped(std::string_view text, char sep)
{
    // "1.299.000" has groups of 1, 3 and 3 digits and gives "1299000"; "12.34" fails on its second
    // group of 2.
    std::string digits;
    std::size_t group = 0;
    bool first = true;
    // Runs one step past the last character so that the last group is checked like the others.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == sep) {
            // The test for an empty group comes first, so digits.front() is read only when there
            // is a digit.
            if (first ? (group < 1 || group > 3 || digits.front() == '0') : group != 3) return std::nullopt;
            first = false;
            group = 0;
            continue;
        }
        if (!_digit(text[i])) return std::nullopt;
        digits += text[i];
        ++group;
    }
    return digits;
}

// "007" becomes "7"; "000" and an empty text become "0", so the result is never empty.
std::string _without_leading_zeros(std::string digits)
{
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Adds one to the decimal digits; "999" becomes "1000".
void _increment(std::string& digits)
{
    // Carries from the right: each 9 turns to 0 until a smaller digit takes the one. If none does,
    // a new leading 1 is added.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Sets a point wherever the digits still to come are a multiple of three: "1234567" becomes
// "1.234.567".
std::string _grouped_thousands(const std::string& whole)
{
    std::string out;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += '.';
        out += whole[i];
    }
    return out;
}

// The remainder cuts a year to its last two digits: 2031 gives "31".
std::string _two_digits(int value)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", value % 100);
    return buf;
}

}  // namespace

// The first character decides: a leading zero makes it a number format, and anything else but a
// lone euro sign must be a date format. The length limit applies to the trimmed bytes.
std::optional<FieldFormat> parse_field_format(std::string_view text)
{
    text = strip_unicode_space(text);
    if (text.empty() || text.size() > MAX_FORMAT_BYTES) return std::nullopt;
    if (text == EURO) {
        FieldFormat f;
        f.kind = FieldFormat::Kind::currency;
        f.decimals = 2;
        return f;
    }
    if (text.front() == '0') return _number_format(text);
    return _date_format(text);
}

// Works out which of comma and point is the decimal sign, then keeps the digits as text, so no
// precision is lost. "-1.299,50 €" gives negative, whole "1299" and fraction "50".
std::optional<FieldNumber> read_field_number(std::string_view cell)
{
    std::string_view text = _without_currency(cell);
    FieldNumber n;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        n.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A digit at both ends refuses ",5" and "5,". It also means that splitting at a separator
    // leaves neither part empty, which whole.front() below relies on.
    if (text.empty() || !_digit(text.front()) || !_digit(text.back())) return std::nullopt;
    const std::size_t last_comma = text.rfind(',');
    const std::size_t last_point = text.rfind('.');
    const std::size_t commas = static_cast<std::size_t>(std::count(text.begin(), text.end(), ','));
    const std::size_t points = static_cast<std::size_t>(std::count(text.begin(), text.end(), '.'));
    std::string_view whole = text;
    std::string_view fraction;
    char thousands = 0;
    // With both signs present the later one is the decimal sign and may occur only once; the other
    // separates thousands. "1,299.50" reads as 1299.50.
    if (commas > 0 && points > 0) {
        const bool comma_decimal = last_comma > last_point;
        const std::size_t at = comma_decimal ? last_comma : last_point;
        if ((comma_decimal ? commas : points) != 1) return std::nullopt;
        whole = text.substr(0, at);
        fraction = text.substr(at + 1);
        thousands = comma_decimal ? '.' : ',';
    } else if (commas == 1 || points == 1) {
        const std::size_t at = commas == 1 ? last_comma : last_point;
        whole = text.substr(0, at);
        fraction = text.substr(at + 1);
        // Only a point is taken this way: "1,299" keeps three decimals. "0.299" and "1234.567"
        // stay decimals too, because their whole part could not be a first group of thousands.
        if (points == 1 && fraction.size() == 3 && whole.size() <= 3 && whole.front() != '0') {
            // "1.299": German thousands, as a German spreadsheet writes 1299.
            thousands = '.';
            whole = text;
            fraction = {};
        }
    } else if (commas > 1 || points > 1) {
        // A sign that repeats cannot be a decimal sign, so "1.299.000" must pass as groups.
        thousands = commas > 1 ? ',' : '.';
    }
    std::string digits;
    if (thousands) {
        auto grouped = _grouped(whole, thousands);
        if (!grouped) return std::nullopt;
        digits = std::move(*grouped);
    } else {
        if (!_all_digits(whole)) return std::nullopt;
        digits = std::string(whole);
    }
    if (!fraction.empty() && !_all_digits(fraction)) return std::nullopt;
    n.whole = _without_leading_zeros(std::move(digits));
    n.fraction = std::string(fraction);
    return n;
}

// Tells whether the whole cell, blanks aside, is a number with an exponent, such as "1,23E+05".
// Digits are required before the E and after it, and after a decimal sign if there is one.
bool is_scientific_number(std::string_view cell)
{
    const std::string_view text = strip_unicode_space(cell);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Moves the shared position over a run of digits and reports whether there was at least one.
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && _digit(text[i])) ++i;
        return i > from;
    };
    if (!digits()) return false;
    if (i < text.size() && (text[i] == ',' || text[i] == '.')) {
        ++i;
        if (!digits()) return false;
    }
    if (i >= text.size() || (text[i] != 'E' && text[i] != 'e')) return false;
    ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    return digits() && i == text.size();
}

// Works on one string of whole and kept decimal digits without a separator, so that rounding can
// carry across it. 9,995 with two decimals becomes "999", is raised to "1000" and splits into "10"
// and "00".
std::string format_field_number(const FieldNumber& number, const FieldFormat& format)
{
    const std::size_t decimals = static_cast<std::size_t>(format.decimals);
    // Rounded half away from zero: the digits kept, plus one when the first
    // dropped digit is 5 or more.
    std::string digits = number.whole + number.fraction.substr(0, decimals);
    // Fills missing decimals with zeros: fraction "5" with two decimals becomes "50".
    digits.append(decimals - std::min(decimals, number.fraction.size()), '0');
    if (number.fraction.size() > decimals && number.fraction[decimals] >= '5') _increment(digits);
    // Split by counting from the right, because rounding may have made the string one digit
    // longer.
    std::string whole = _without_leading_zeros(digits.substr(0, digits.size() - decimals));
    const std::string fraction = digits.substr(digits.size() - decimals);
    // Tested after rounding, so -0,004 with two decimals shows as "0,00" without a minus.
    const bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string out = number.negative && !zero ? "-" : "";
    if (format.kind == FieldFormat::Kind::currency) {
        out += _grouped_thousands(whole) + "," + fraction + " " + std::string(EURO);
        return out;
    }
    // Pads only: with four whole digits 7 becomes "0007", while 12345 stays as it is.
    if (whole.size() < static_cast<std::size_t>(format.whole_digits))
        whole.insert(0, static_cast<std::size_t>(format.whole_digits) - whole.size(), '0');
    out += whole;
    if (decimals > 0) out += format.decimal_separator + fraction;
    return out;
}

CalendarDate local_date_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// Replaces the tokens from left to right and copies everything else. "TT.MM.JJ" for day 7, month 3
// of 2031 gives "07.03.31". Tokens are matched in capitals only.
std::string format_field_date(const CalendarDate& date, std::string_view pattern)
{
    std::string out;
    for (std::size_t i = 0; i < pattern.size();) {
        // The four-letter year must be tried before "JJ", otherwise 2031 would come out as "3131".
        if (pattern.substr(i, 4) == "JJJJ") {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04d", date.year);
            out += buf;
            i += 4;
        } else if (pattern.substr(i, 2) == "JJ") {
            out += _two_digits(date.year);
            i += 2;
        } else if (pattern.substr(i, 2) == "MM") {
            out += _two_digits(date.month);
            i += 2;
        } else if (pattern.substr(i, 2) == "TT") {
            out += _two_digits(date.day);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

}  // namespace lumeva
