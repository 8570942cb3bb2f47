// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag/picksmart.h"

#include "model/errors.h"
#include "model/translate.h"

#include <algorithm>
#include <string>

namespace lumeva {

// Prepares the bytes that go to the tag: picksmart_frame cuts one chunk out of a payload and puts
// the prefix before it, frame_apdu wraps such a frame in a command, and hex_bytes writes bytes as
// readable text. The functions keep no state between calls.
std::vector<std::uint8_t> picksmart_frame(const std::vector<std::uint8_t>& payload, std::size_t offset)
{
    std::vector<std::uint8_t> frame(PICKSMART_FRAME_BYTES, 0x00);
    std::copy(std::begin(PICKSMART_PREFIX), std::end(PICKSMART_PREFIX), frame.begin());
    if (offset < payload.size()) {
        // With 100 payload bytes and offset 64, 36 bytes land in frame[3] to frame[38]. The check
        // above keeps the unsigned subtraction from wrapping.
        const std::size_t n = std::min(PICKSMART_CHUNK_BYTES, payload.size() - offset);
        std::copy_n(payload.begin() + static_cast<std::ptrdiff_t>(offset), n, frame.begin() + 3);
    }
    return frame;
}

std::vector<std::uint8_t> frame_apdu(const std::vector<std::uint8_t>& data)
{
    // Lc is one byte. A 67-byte frame gives Lc 0x43 and 72 bytes in all.
    if (data.size() > 255) {
        throw LumevaError(fill_text(tr_text("Picksmart", "Befehl zu lang: %1 Byte (höchstens 255)"),
                                    {std::to_string(data.size())}));
    }
    std::vector<std::uint8_t> apdu(5 + data.size());
    apdu[0] = 0xFF;  // CLA; INS, P1 and P2 stay 0x00
    apdu[4] = static_cast<std::uint8_t>(data.size());
    std::copy(data.begin(), data.end(), apdu.begin() + 5);
    return apdu;
}

std::string hex_bytes(const std::vector<std::uint8_t>& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (std::uint8_t b : bytes) {
        if (!s.empty()) s += ' ';
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

}  // namespace lumeva
