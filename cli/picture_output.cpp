// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/picture_output.h"

#include "cli/command.h"
#include "cli/standard_input.h"
#include "model/translate.h"
#include "render/png.h"
#include "render/tag_png.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace lumeva::cli {

namespace {

// Settles whether a picture is written as PNG or PBM, with the --format option ahead of the output
// name's extension, and encodes it accordingly.
std::string _lower(std::string s)
{
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes of non-ASCII names can be as plain char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

PictureFormat picture_format(const std::string& output, const std::string* format_option)
{
    if (format_option) {
        if (*format_option == "png") return PictureFormat::png;
        if (*format_option == "pbm") return PictureFormat::pbm;
        throw UsageError{fill_text(tr_text("PictureOutput", "Unbekanntes Format „%1“: --format kennt png und pbm"),
                                   {*format_option})};
    }
    // "-" has no extension and would otherwise end in the error below.
    if (output == STANDARD_STREAM) return PictureFormat::png;
    // Only the last extension counts: "a.pbm.PNG" is PNG. A file named just ".png" has none and is
    // refused.
    const std::string extension = _lower(std::filesystem::path(output).extension().string());
    if (extension == ".png") return PictureFormat::png;
    if (extension == ".pbm") return PictureFormat::pbm;
    throw UsageError{fill_text(tr_text("PictureOutput", "„%1“: Das Format folgt aus der Endung des Namens, .png oder "
                                                        ".pbm (oder --format png|pbm)"),
                               {output})};
}

std::string picture_bytes(const RgbImage& picture, PictureFormat format, bool tag)
{
    // tag makes no difference here, as a PBM holds the tag's 1-bit picture either way.
    if (format == PictureFormat::pbm) return encode_tag_pbm(picture);
    return tag ? encode_tag_png(picture) : encode_png(picture);
}

}  // namespace lumeva::cli
