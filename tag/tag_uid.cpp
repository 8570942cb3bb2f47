// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/tag_uid.h"

#include "model/translate.h"
#include "tag/pcsc_client.h"

#include <exception>

namespace lumeva {

namespace {

// The UIDs of ISO 14443 (4, 7 or 10 bytes) and ISO 15693 (8 bytes) fit in this.
constexpr std::size_t _MAX_UID_BYTES = 10;

// Writes two digits per byte, high half first, and keeps leading zeros: 0x04 gives "04", so 7
// bytes give 14 digits.
std::string _hex(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        text += DIGITS[b >> 4];
        text += DIGITS[b & 0x0F];
    }
    return text;
}

}  // namespace

TagUid uid_of_answer(const std::vector<std::uint8_t>& data, int sw1, int sw2)
{
    // The bytes count only together with 90 00. A success answer without data is also none, so a
    // TagUid that is set is never an empty string.
    if (sw1 != 0x90 || sw2 != 0x00 || data.empty() || data.size() > _MAX_UID_BYTES) return std::nullopt;
    return _hex(data);
}

TagUid read_tag_uid(PcscClient& client)
{
    try {
        const TransmitResult answer = client.transmit(GET_UID_APDU);
        return uid_of_answer(answer.data, answer.sw1, answer.sw2);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string uid_text(const TagUid& uid)
{
    return uid ? *uid : tr_text("TagUid", "ohne Kennung");
}

TagUid parse_uid(const std::string& text)
{
    // half holds the first digit of an unfinished byte and is -1 between bytes. For "04:a1", '0'
    // sets half to 0, '4' pushes 0x04, the colon is skipped, and "a1" pushes 0xA1.
    std::vector<std::uint8_t> bytes;
    int half = -1;
    for (char c : text) {
        int v = -1;
        if (c >= '0' && c <= '9') v = c - '0';
        else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
        else if ((c == ' ' || c == ':') && half < 0) continue;
        else return std::nullopt;
        if (half < 0) {
            half = v;
        } else {
            bytes.push_back(static_cast<std::uint8_t>(half << 4 | v));
            half = -1;
        }
    }
    // A half still set means an odd number of digits, as in "04A".
    if (half >= 0 || bytes.empty() || bytes.size() > _MAX_UID_BYTES) return std::nullopt;
    // Writing the bytes out again gives typed UIDs the same spelling as read ones, so the two can
    // be compared as strings.
    return _hex(bytes);
}

}  // namespace lumeva
