// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/file_io.h"
#include "model/layout_object.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeva {

// A layout file is mostly the Base64 text of its pictures. Reading and writing
// keep those texts out of the JSON document, so that a file never lies in memory
// more than once beside its pictures' bytes: a long picture text is decoded
// straight from the file's text and stands in the document as a short
// placeholder; when writing, each picture's text is encoded a part at a time
// while the file is written.

// Picture texts shorter than this go through the JSON reader as they are.
inline constexpr std::size_t LIFTED_PICTURE_TEXT_MIN = 4096;

// One picture text as reading takes it: its bytes, or, when it gives none, the
// text itself (kept to be written back as it was read).
struct LiftedPicture {
    std::vector<std::uint8_t> bytes;
    std::string unread;
};

// The pictures a file's text held, by placeholder.
class LiftedPictureTexts {
public:
    // The picture a string stands for, given up to the caller; none when the
    // string is no placeholder of these texts (or was taken already).
    std::optional<LiftedPicture> take(std::string_view placeholder);

private:
    friend std::optional<std::string> lift_picture_texts(std::string_view text, LiftedPictureTexts& lifted);

    std::string marker_;  // found nowhere in the file's text
    std::vector<std::optional<LiftedPicture>> pictures_;
};

// The text with each long string value of an "image_base64" or "imageBase64" key
// that the JSON reader would take as it stands (printable ASCII, no escapes)
// replaced by a placeholder, its decoding kept in lifted; none when there is no
// such value. The JSON reader reads the shorter text as it would the whole one,
// but for the placeholders; a text it refuses must be read whole for the reason.
std::optional<std::string> lift_picture_texts(std::string_view text, LiftedPictureTexts& lifted);

// A placeholder prefix: random, and to be checked against the text it goes in.
std::string new_picture_marker();
// The pieces of a written document: skeleton, with the Base64 text of
// pictures[i] in place of the spans[i].second bytes at spans[i].first (spans in
// order, not overlapping), each text encoded a part at a time as it is written.
ContentPieces picture_text_pieces(std::string skeleton, std::vector<std::pair<std::size_t, std::size_t>> spans,
                                  std::vector<ImageBytes> pictures);

}  // namespace lumeva
