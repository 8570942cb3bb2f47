// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeva {

// The virtual card's end of the link to the virtual reader driver: a TCP
// connection on which every message, in both directions, is a 2-byte big-endian
// length and that many bytes. The driver always speaks first.
class VpcdLink {
public:
    VpcdLink() = default;
    ~VpcdLink();
    VpcdLink(const VpcdLink&) = delete;
    VpcdLink& operator=(const VpcdLink&) = delete;

    // Connects to the driver; false (with errno's text in error) when nobody listens.
    bool open(const std::string& host, int port, std::string& error);
    void close();
    // Drops the connection with a reset, as a card leaving the field: the driver's
    // next exchange fails. (A card that closes instead of answering would not do:
    // the driver takes the missing answer for an empty one.)
    void abort();
    bool is_open() const { return fd_ >= 0; }

    // The next whole message, none when the connection has ended.
    std::optional<std::vector<std::uint8_t>> receive();
    bool send(const std::vector<std::uint8_t>& payload);

private:
    bool _read_exact(std::uint8_t* data, std::size_t n);
    int fd_ = -1;
};

// The control messages of a single byte.
inline constexpr std::uint8_t VPCD_POWER_OFF = 0x00;
inline constexpr std::uint8_t VPCD_POWER_ON = 0x01;
inline constexpr std::uint8_t VPCD_RESET = 0x02;
inline constexpr std::uint8_t VPCD_GET_ATR = 0x04;

}  // namespace lumeva
