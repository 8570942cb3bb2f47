// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

class PcscClient;

// A tag's identity as the reader reports it: the UID in upper-case hex digits
// without spaces ("04A1B2C3D4E5F6"), or none for a tag "ohne Kennung".
using TagUid = std::optional<std::string>;

// The PC/SC GET DATA pseudo-command that asks a contactless reader for the UID.
inline const std::vector<std::uint8_t> GET_UID_APDU = {0xFF, 0xCA, 0x00, 0x00, 0x00};

// The UID of an answer to GET_UID_APDU: data and 90 00. Anything else (6A 81,
// 63 00, no data, more than a UID can be) gives none.
TagUid uid_of_answer(const std::vector<std::uint8_t>& data, int sw1, int sw2);

// Asks the connected tag for its UID. A reader or tag that does not support it, or
// a failing command, gives none; never raises.
TagUid read_tag_uid(PcscClient& client);

// The UID, or "ohne Kennung".
std::string uid_text(const TagUid& uid);

// Reads a UID typed by a user: hex digits, spaces and colons between bytes
// allowed, 1 to 10 bytes. None when it is not one.
TagUid parse_uid(const std::string& text);

}  // namespace lumeva
