// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/command.h"
#include "register/register_session.h"
#include "register/tag_register.h"
#include "tag/tag_uid.h"

#include <memory>
#include <string>
#include <vector>

namespace lumeva::cli {

// The register a command works with (--register, or the default file), opened;
// raises LumevaError naming the place without a password. existing: a file that
// is not there is refused rather than made (a command that only reads).
std::unique_ptr<TagRegister> open_named_register(const ParsedArgs& p, bool existing = false);

// Refuses (UsageError) standard input as the layout of a command that keeps
// the layout's path in the register, and standard input named twice.
void check_register_inputs(const std::vector<std::string>& inputs);

// --claim-seconds N (1 … 3600), or the default.
int claim_seconds_option(const ParsedArgs& p);

// "Tag 04A1B2" or "Tag ohne Kennung".
std::string tag_words(const TagUid& uid);

}  // namespace lumeva::cli
