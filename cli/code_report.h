// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "check/code_check.h"
#include "model/layout_file.h"

#include <string>
#include <vector>

namespace lumeva::cli {

// The readability verdicts of a loaded layout's codes and its composed picture.
// A failure to draw becomes failure_prefix and the message.
std::vector<CodeVerdict> check_layout_codes(const ObjectStore& store, const RgbImage& picture,
                                            const std::string& failure_prefix);

// One line per verdict:
// {"index": I, "type": "barcode", "barcode_type": "ean13", "content": "…", "readable": false,
//  "reason": "too_narrow", "module_px": 0.83}
// I is the entry's place in the file's "objects" array; QR lines have no "barcode_type".
std::string verdict_lines(const LayoutDocument& doc, const std::vector<CodeVerdict>& verdicts);

// The message of every unreadable code, one a line; empty when every code reads back.
std::string unreadable_messages(const std::vector<CodeVerdict>& verdicts);

// The hint that a series fills the fields of codes that hold them; empty when
// no code does.
std::string fields_hint(const std::vector<CodeVerdict>& verdicts);

// The note for codes that could not be checked (no decoder); empty when none.
std::string unchecked_note(const std::vector<CodeVerdict>& verdicts);

// The message of every barcode typed with a wrong check digit, one a line;
// empty when there is none. Such a code is drawn as a placeholder.
std::string wrong_check_digit_messages(const ObjectStore& store);

// What a run with --force says of those codes: their messages and that a
// placeholder takes their place; empty when there is none.
std::string placeholder_note(const ObjectStore& store);

}  // namespace lumeva::cli
