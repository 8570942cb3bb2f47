// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumeva {

// The measuring box of a string, in whole pixels relative to the left end of the
// font's ascender line (the baseline lies ascender() pixels below it): the union
// of the string's ink, rounded outwards, and its pen line from 0 to the advance.
// 64-bit, so that a long line at a large size is measured, not wrapped.
struct LineBox {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
    friend bool operator==(const LineBox&, const LineBox&) = default;
};

// One glyph of a shaped string: the glyph index and its pen position in whole
// pixels, x to the right of the string's start, y downwards from the baseline.
struct PlacedGlyph {
    std::uint32_t id = 0;
    std::int32_t y = 0;
    std::int64_t x = 0;
};

struct ShapedLine {
    std::vector<PlacedGlyph> glyphs;
    std::int64_t advance = 0;  // the advance width of the whole string, rounded
};

// The shaping tables of one font file. Every size opened with the same one
// shares them: building them is most of the cost of opening a size.
struct ShapingFace;
std::shared_ptr<const ShapingFace> make_shaping_face(std::span<const std::uint8_t> bytes,
                                                     std::shared_ptr<const void> owner);

// The largest em square a face can be opened with.
inline constexpr int MAX_FONT_PIXEL_SIZE = 0xFFFF;

// A TrueType face opened at one pixel size: HarfBuzz shapes (kerning and
// ligatures from GPOS/GSUB), FreeType gives outlines and anti-aliased coverage.
// Glyph images of small sizes are kept once made, up to a byte budget per face.
// Safe to use from several threads: every call changes the face's glyph slot,
// the shaping buffer or the kept glyphs, so each takes the font's own lock.
// Threads drawing with different fonts (another size or face) do not wait for
// each other.
class Font {
public:
    // Opens the first face of the font file bytes with an em square of
    // pixel_size pixels; nullptr when the bytes are not a usable font or the size
    // is beyond MAX_FONT_PIXEL_SIZE. owner keeps the bytes alive for the font's
    // life; shaping, when given, must come from the same bytes.
    static std::shared_ptr<Font> open(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner,
                                      int pixel_size, std::filesystem::path file, bool builtin,
                                      std::shared_ptr<const ShapingFace> shaping = nullptr);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixel_size() const { return pixel_size_; }
    // The ascent at this size, rounded to the nearest pixel.
    int ascender() const { return ascender_; }
    // The file the face was read from; empty for the built-in font.
    const std::filesystem::path& file() const { return file_; }
    bool is_builtin() const { return builtin_; }

    ShapedLine shape(std::string_view utf8) const;
    LineBox line_box(const ShapedLine& line) const;
    LineBox line_box(std::string_view utf8) const { return line_box(shape(utf8)); }

    // Draws the shaped string with the left end of its ascender line at (x, y):
    // each pixel covered to a fraction c gets colour blended over it with alpha c.
    // Ink outside the layer is dropped; a glyph beyond the raster size limit is
    // rendered only where it overlaps the layer, so its image never outgrows it.
    void draw(Layer& layer, const ShapedLine& line, std::int64_t x, std::int64_t y, Rgba colour) const;

    // The bytes of glyph images this face keeps.
    std::size_t kept_bytes() const;

private:
    struct Glyph {
        bool has_ink = false;
        // Ink box relative to the pen position, y downwards from the baseline.
        int left = 0, top = 0, right = 0, bottom = 0;
        std::vector<std::uint8_t> coverage;  // (right-left) × (bottom-top), once made
    };
    struct Handles;

    Font() = default;
    // These two expect the font's lock to be held.
    Glyph& glyph(std::uint32_t id) const;
    // Renders the part of the glyph's ink box from column x0 and row y0 (relative
    // to the box), w × rows pixels, into out.
    bool render_coverage(std::uint32_t id, const Glyph& g, int x0, int y0, int w, int rows,
                         std::vector<std::uint8_t>& out) const;

    std::unique_ptr<Handles> h_;
    std::shared_ptr<const void> owner_;
    std::shared_ptr<const ShapingFace> shaping_;
    int pixel_size_ = 1;
    int ascender_ = 0;
    std::filesystem::path file_;
    bool builtin_ = false;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::uint32_t, Glyph> glyphs_;
    mutable std::size_t kept_bytes_ = 0;
};

}  // namespace lumeva
