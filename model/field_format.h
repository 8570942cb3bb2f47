// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeva {

// How a field writes its value: the part after the colon in {{Name:FORMAT}}.
// - "0,00", "0.000", "0": a number with that many decimals after a decimal comma
//   or point (no thousands separators); the zeros before the separator are the
//   least number of digits of the whole part, so "0000" pads 7 to "0007".
// - "€": an amount in euros as German text writes it: "1,99 €", "1.299,00 €".
// - a date pattern of TT (day), MM (month), JJJJ or JJ (year) and the
//   separators ". - /" and blank, upper or lower case: "TT.MM.JJJJ",
//   "JJJJ-MM-TT". Only for the date field {{heute}}.
// Numbers are rounded half away from zero to their decimals, as prices are.
struct FieldFormat {
    enum class Kind { number, currency, date };
    Kind kind = Kind::number;
    int whole_digits = 1;  // number: pad the whole part with zeros to this many digits
    int decimals = 0;      // number and currency: digits after the decimal separator
    char decimal_separator = ',';
    std::string pattern;  // date: the pattern, upper case
};

// The format of that text (blanks around it ignored), or nothing when it is none
// of the above: then {{Name:text}} is no field and stays as typed.
std::optional<FieldFormat> parse_field_format(std::string_view text);

// A number as a table cell holds it, digit for digit (no rounding on reading).
struct FieldNumber {
    bool negative = false;
    std::string whole = "0";  // without leading zeros ("0" for none)
    std::string fraction;     // the digits after the decimal separator, as written
};

// Reads the number a spreadsheet cell shows, in German or English writing:
// "1,99", "1.99", "1,99 €", "€ 1,99", "1.299,00", "1,299.00", "1299", "-0,5".
// - Blanks around it and a euro sign ("€" or "EUR") before or after it are left out.
// - With both "," and "." the one written last is the decimal separator and the
//   other separates thousands, in groups of three.
// - A lone "," is a decimal comma: "1,299" is 1.299.
// - A lone "." is a decimal point, except before exactly three digits after a
//   whole part of one to three digits that does not start with 0: "1.299" and
//   "12.500" are German thousands (1299, 12500), while "1.99", "0.125" and
//   "1.2999" are decimals. A table that means 1.299 with a point is therefore read
//   as 1299; "1,299" says it unambiguously.
// - Several of the same sign are thousands separators ("1.299.000").
// Nothing for anything else (letters, "1.2.3", "1,29,9", an empty cell, and
// the scientific notation "4,00699E+12", see is_scientific_number).
std::optional<FieldNumber> read_field_number(std::string_view cell);

// True for a cell in the scientific notation spreadsheets give long numbers:
// "4,00699E+12", "4.00699E+12", "4,00699e12", "1E5" (blanks around it ignored).
bool is_scientific_number(std::string_view cell);

// The number in that format (kind number or currency).
std::string format_field_number(const FieldNumber& number, const FieldFormat& format);

// A day of the calendar.
struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1 … 12
    int day = 1;    // 1 … 31
};

// Today in the local time of the machine.
CalendarDate local_date_today();

// The date in that pattern (of a date format): "21.12.2026" for TT.MM.JJJJ.
std::string format_field_date(const CalendarDate& date, std::string_view pattern);

// The pattern {{heute}} without a format writes: TT.MM.JJJJ.
inline constexpr std::string_view DEFAULT_DATE_PATTERN = "TT.MM.JJJJ";

}  // namespace lumeva
