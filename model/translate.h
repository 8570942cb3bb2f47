// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace lumeva {

// Texts of the libraries without a toolkit (messages, reports) in the user's
// language. The German text is the source and the catalogue's key; a program that
// loads a translation installs a translator, and without one every text stays
// German. The catalogue tools find the texts through calls of tr_text with literal
// arguments, so both arguments must be string literals at the call.
using TextTranslator = std::string (*)(const char* context, const char* source);

// Installs the translator for all later calls (nullptr: German). Not thread-safe
// against running calls: install it at start, before any worker runs.
void set_text_translator(TextTranslator translator);

// The text in the user's language: the translator's text, or the German source.
std::string tr_text(const char* context, const char* source);

// The pattern with %1 … %9 replaced by the arguments in turn, as the toolkit's
// arg() does for translated patterns. A marker without an argument stays as it is;
// "%%" is not special. The arguments are inserted as they are (they are not read
// for markers themselves).
std::string fill_text(std::string_view pattern, std::initializer_list<std::string_view> args);

// The value rounded to `decimals` places (0 … 6) with the decimal mark of the
// messages' language: "3,7" with the German texts, "3.7" with the English ones.
// The mark is itself a text of the catalogue, so numbers always follow the
// language the message around them is in, whatever the system's locale says.
// Not for files or machine-read output, which keep a point.
std::string decimal_text(double value, int decimals = 1);

}  // namespace lumeva
