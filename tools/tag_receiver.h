// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace lumeva {

// What the virtual tag does with the frames it receives: it recognises the header
// frame, collects the image frames that follow into the bitmap and tells when the
// picture is complete. It can be told to answer a fixed error status, or to leave
// the field so that image frame K fails: it answers frame K - 1 (the header for
// K = 0) and then vanishes.
struct TagReceiverOptions {
    std::uint8_t sw1 = 0x90;
    std::uint8_t sw2 = 0x00;
    std::optional<std::size_t> vanish_at_image_frame;  // K, 0-based, counted after the header
    // The frames of a transfer, counted from 1 with the header as frame 1, that get
    // the status above: this one and all after it; the earlier ones get 90 00.
    std::size_t status_from_frame = 1;
    // The answer to GET DATA (FF CA 00 00): this UID and 90 00; without one 6A 81,
    // as a reader that cannot tell a UID answers.
    std::vector<std::uint8_t> uid{};
};

// The UID of tag number n (from 1) of a row of tags: the first one counted up by
// n - 1, with carry from the last byte.
std::vector<std::uint8_t> counted_uid(std::vector<std::uint8_t> first, std::size_t n);

class TagReceiver {
public:
    explicit TagReceiver(TagReceiverOptions options = {}) : options_(options) {}

    struct Outcome {
        bool vanish_after_reply = false;  // drop the connection once this frame is answered
        bool picture_complete = false;    // this frame completed a picture
        std::vector<std::uint8_t> response;
    };
    Outcome on_apdu(const std::vector<std::uint8_t>& apdu);
    // Power off or reset: a picture being received is lost.
    void power_lost();

    int width() const { return width_; }
    int height() const { return height_; }
    // The bitmap of the last complete picture.
    const std::vector<std::uint8_t>& bitmap() const { return bitmap_; }
    std::size_t pictures_received() const { return pictures_; }
    // A transfer has begun and its picture is not complete yet.
    bool receiving() const { return receiving_; }

private:
    bool _vanishes() const;
    TagReceiverOptions options_;
    bool receiving_ = false;
    std::size_t image_frames_ = 0;
    std::size_t expected_bytes_ = 0;
    int width_ = 296;
    int height_ = 128;
    std::vector<std::uint8_t> incoming_;
    std::vector<std::uint8_t> bitmap_;
    std::size_t pictures_ = 0;
};

// The picture a tag shows for a bitmap: columns from the right edge to the left,
// each from the bottom row up, most significant bit first, 1 for white. Bits the
// bitmap lacks show black.
RgbImage tag_picture(const std::vector<std::uint8_t>& bitmap, int width, int height);

}  // namespace lumeva
