// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/tag_receiver.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>

namespace lumeva {

namespace {

// Plays the receiving side of a picture transfer, one APDU at a time. A header frame sets the size
// and the number of bytes to expect, the frames after it fill incoming_, and only a full buffer is
// copied to bitmap_, so a broken transfer leaves the last complete bitmap in place. The frame
// counter, zeroed by the header, decides both which status goes out and when the tag vanishes. Two
// free functions derive the UIDs of further tags and unpack the bitmap into an image.
constexpr std::string_view _HEADER_WORD = "picksmart";
constexpr int _MAX_SIDE = 2048;

// Value of "&KEY=number" in the header text, or fallback.
int _header_field(std::string_view header, std::string_view key, int fallback)
{
    const std::string pattern = "&" + std::string(key) + "=";
    const std::size_t at = header.find(pattern);
    if (at == std::string_view::npos) return fallback;
    const char* first = header.data() + at + pattern.size();
    const char* last = header.data() + header.size();
    int value = 0;
    // Parsing stops at the first character that is no digit, so in "&W=296&H=128" the width ends
    // at the next &. A number too large for int sets ec and gives the fallback.
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end == first || value < 1 || value > _MAX_SIDE) return fallback;
    return value;
}

}  // namespace

TagReceiver::Outcome TagReceiver::on_apdu(const std::vector<std::uint8_t>& apdu)
{
    Outcome out;
    // GET DATA asks for the UID; it is no frame and takes no part in a transfer.
    if (apdu.size() >= 4 && apdu[0] == 0xFF && apdu[1] == 0xCA && apdu[2] == 0x00 && apdu[3] == 0x00) {
        out.response = options_.uid;
        if (options_.uid.empty()) out.response = {0x6A, 0x81};
        else out.response.insert(out.response.end(), {0x90, 0x00});
        return out;
    }
    out.response = {options_.sw1, options_.sw2};
    // A frame APDU: FF 00 00 00 Lc, Lc data bytes starting with A6 F0 FF.
    const bool frame = apdu.size() >= 8 && apdu[0] == 0xFF && apdu[1] == 0x00 && apdu[2] == 0x00 &&
                       apdu[3] == 0x00 && apdu[4] == apdu.size() - 5 && apdu[5] == 0xA6 && apdu[6] == 0xF0 &&
                       apdu[7] == 0xFF;
    if (!frame) return out;
    const std::vector<std::uint8_t> chunk(apdu.begin() + 8, apdu.end());
    const std::string_view text(reinterpret_cast<const char*>(chunk.data()), chunk.size());
    if (text.substr(0, _HEADER_WORD.size()) == _HEADER_WORD) {
        const std::string_view header = text.substr(0, text.find('\0'));
        width_ = _header_field(header, "W", 296);
        height_ = _header_field(header, "H", 128);
        // Rounded up to whole bytes: 296 x 128 is 37888 bits, so 4736 bytes.
        expected_bytes_ = (static_cast<std::size_t>(width_) * height_ + 7) / 8;
        incoming_.clear();
        image_frames_ = 0;
        receiving_ = true;
        out.vanish_after_reply = _vanishes();
        if (options_.status_from_frame > 1) out.response = {0x90, 0x00};
        return out;
    }
    if (!receiving_) return out;
    ++image_frames_;
    out.vanish_after_reply = _vanishes();
    // The image frame just counted is frame image_frames_ + 1 of the transfer: with
    // status_from_frame 3 the first image frame still gets 90 00, the second the set status.
    if (image_frames_ + 1 < options_.status_from_frame) out.response = {0x90, 0x00};
    // Surplus bytes are dropped, so incoming_ cannot pass the size tested for below.
    const std::size_t n = std::min(chunk.size(), expected_bytes_ - incoming_.size());
    incoming_.insert(incoming_.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n));
    if (incoming_.size() == expected_bytes_) {
        bitmap_ = incoming_;
        receiving_ = false;
        ++pictures_;
        out.picture_complete = true;
    }
    return out;
}

bool TagReceiver::_vanishes() const
{
    return options_.vanish_at_image_frame && *options_.vanish_at_image_frame == image_frames_;
}

void TagReceiver::power_lost()
{
    receiving_ = false;
    incoming_.clear();
}

std::vector<std::uint8_t> counted_uid(std::vector<std::uint8_t> first, std::size_t n)
{
    std::size_t add = n > 0 ? n - 1 : 0;
    // 04 FF with n = 2 becomes 05 00; a carry out of the first byte is lost.
    for (auto it = first.rbegin(); it != first.rend() && add > 0; ++it) {
        const std::size_t sum = *it + add;
        *it = static_cast<std::uint8_t>(sum & 0xFF);
        add = sum >> 8;
    }
    return first;
}

RgbImage tag_picture(const std::vector<std::uint8_t>& bitmap, int width, int height)
{
    RgbImage img(width, height, 0);
    std::size_t k = 0;
    // At 296 x 128 bit 0 is pixel (295, 127) and bit 128 starts column 294.
    for (int x = width - 1; x >= 0; --x) {
        for (int y = height - 1; y >= 0; --y, ++k) {
            const std::size_t byte = k >> 3;
            const bool light = byte < bitmap.size() && (bitmap[byte] & (0x80u >> (k & 7))) != 0;
            if (light) std::fill_n(img.pixel(x, y), 3, std::uint8_t{255});
        }
    }
    return img;
}

}  // namespace lumeva
