// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumeva {

// The tag's frame protocol: every frame is A6 F0 FF and a 64-byte chunk, sent in
// the data of a command APDU FF 00 00 00 Lc.
inline constexpr std::size_t PICKSMART_FRAME_BYTES = 67;
inline constexpr std::size_t PICKSMART_CHUNK_BYTES = 64;
inline constexpr std::uint8_t PICKSMART_PREFIX[3] = {0xA6, 0xF0, 0xFF};
inline constexpr std::string_view PICKSMART_HEADER = "picksmart&M=1&H=128&W=296&S=1&C=1";
// The picture the header announces: 296 × 128 pixels, one bit each, in 74 frames.
inline constexpr std::size_t PICKSMART_IMAGE_BYTES = 296 * 128 / 8;
inline constexpr int PICKSMART_IMAGE_FRAMES = static_cast<int>(PICKSMART_IMAGE_BYTES / PICKSMART_CHUNK_BYTES);

// Pauses of the transfer in seconds.
inline constexpr double PICKSMART_HEADER_PAUSE = 0.2;
inline constexpr double PICKSMART_PACKET_DELAY = 0.025;
inline constexpr double PICKSMART_FINAL_PAUSE = 1.0;

// A 67-byte tag frame holding payload bytes offset … offset + 63; the bytes after
// the end of the payload stay 0x00.
std::vector<std::uint8_t> picksmart_frame(const std::vector<std::uint8_t>& payload, std::size_t offset = 0);

// The command APDU FF 00 00 00 Lc around data; more than 255 bytes raise a
// LumevaError.
std::vector<std::uint8_t> frame_apdu(const std::vector<std::uint8_t>& data);

// "3B 80 80 01 01": each byte as two upper-case hex digits, separated by spaces.
std::string hex_bytes(const std::vector<std::uint8_t>& bytes);

}  // namespace lumeva
