// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/font_face.h"

#include "render/blend.h"
#include "render/combining_runs.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <string>

namespace lumeva {

namespace {

// One FreeType library for the process. It is never released, so that fonts held
// by static caches can still be closed at exit. Faces of one library may be
// used in several threads at once, each face by one thread at a time, and its
// outline renderer keeps its work in the caller's memory; but faces are made and
// closed one at a time, under _library_mutex().
FT_Library _library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) return static_cast<FT_Library>(nullptr);
        return l;
    }();
    return lib;
}

std::mutex& _library_mutex()
{
    static std::mutex mutex;
    return mutex;
}

// Light hinting: vertical snapping only, so advances stay those HarfBuzz computes.
constexpr FT_Int32 _LOAD_FLAGS = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

// Glyph images beyond this size are drawn each time instead of being kept, and
// a face keeps at most this many bytes of them (a text of every glyph at size 256
// would otherwise keep hundreds of megabytes per size).
constexpr int _MAX_KEPT_GLYPH_SIZE = 256;
constexpr std::size_t _MAX_KEPT_BYTES_PER_FACE = 2u << 20;

inline int _floor_pixel(FT_Pos v) { return static_cast<int>(v >> 6); }
inline int _ceil_pixel(FT_Pos v) { return static_cast<int>((v + 63) >> 6); }

// A 26.6 value to the nearest whole pixel, ties to even.
inline std::int64_t _round_pixel(std::int64_t v)
{
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(v) / 64.0));
}

}  // namespace

struct ShapingFace {
    hb_face_t* face = nullptr;
    std::shared_ptr<const void> owner;  // the bytes the face reads

    ~ShapingFace()
    {
        if (face) hb_face_destroy(face);
    }
};

std::shared_ptr<const ShapingFace> make_shaping_face(std::span<const std::uint8_t> bytes,
                                                     std::shared_ptr<const void> owner)
{
    if (bytes.size() > static_cast<std::size_t>(UINT_MAX)) return nullptr;
    auto shaping = std::make_shared<ShapingFace>();
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(bytes.data()),
                                     static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    shaping->face = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    shaping->owner = std::move(owner);
    return shaping;
}

struct Font::Handles {
    FT_Face face = nullptr;
    hb_font_t* hb_font = nullptr;
    hb_buffer_t* buffer = nullptr;

    ~Handles()
    {
        if (buffer) hb_buffer_destroy(buffer);
        if (hb_font) hb_font_destroy(hb_font);
        if (face) {
            const std::lock_guard lock(_library_mutex());
            FT_Done_Face(face);
        }
    }
};

Font::~Font() = default;

std::shared_ptr<Font> Font::open(std::span<const std::uint8_t> bytes, std::shared_ptr<const void> owner,
                                 int pixel_size, std::filesystem::path file, bool builtin,
                                 std::shared_ptr<const ShapingFace> shaping)
{
    FT_Library lib = _library();
    // FreeType keeps pixel sizes in 16 bits; larger ones cannot be opened.
    if (!lib || bytes.empty() || pixel_size < 1 || pixel_size > MAX_FONT_PIXEL_SIZE ||
        bytes.size() > static_cast<std::size_t>(LONG_MAX))
        return nullptr;
    std::shared_ptr<Font> font(new Font());
    font->h_ = std::make_unique<Handles>();
    Handles& h = *font->h_;
    {
        const std::lock_guard lock(_library_mutex());
        if (FT_New_Memory_Face(lib, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &h.face) != 0) h.face = nullptr;
    }
    if (!h.face) return nullptr;
    if (!FT_IS_SCALABLE(h.face) || h.face->units_per_EM == 0) return nullptr;
    if (FT_Set_Pixel_Sizes(h.face, 0, static_cast<FT_UInt>(pixel_size)) != 0) return nullptr;

    if (!shaping) shaping = make_shaping_face(bytes, owner);
    if (!shaping) return nullptr;
    h.hb_font = hb_font_create(shaping->face);
    const int scale = pixel_size * 64;  // positions come out in 26.6 pixels
    hb_font_set_scale(h.hb_font, scale, scale);
    h.buffer = hb_buffer_create();
    if (!hb_buffer_allocation_successful(h.buffer)) return nullptr;

    font->owner_ = std::move(owner);
    font->shaping_ = std::move(shaping);
    font->pixel_size_ = pixel_size;
    font->ascender_ = static_cast<int>(
        std::nearbyint(static_cast<double>(h.face->ascender) * pixel_size / h.face->units_per_EM));
    font->file_ = std::move(file);
    font->builtin_ = builtin;
    return font;
}

std::size_t Font::kept_bytes() const
{
    const std::lock_guard lock(mutex_);
    return kept_bytes_;
}

ShapedLine Font::shape(std::string_view utf8) const
{
    // Runs of marks longer than any script needs are cut first, which keeps the
    // shaper's work linear in the length of the text.
    const std::optional<std::string> cut = cut_combining_runs(utf8);
    const std::string_view text = cut ? std::string_view(*cut) : utf8;
    const std::lock_guard lock(mutex_);
    ShapedLine out;
    hb_buffer_t* buf = h_->buffer;
    hb_buffer_clear_contents(buf);
    const int len = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
    hb_buffer_add_utf8(buf, text.data(), len, 0, len);
    hb_buffer_guess_segment_properties(buf);
    hb_shape(h_->hb_font, buf, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &count);
    out.glyphs.reserve(count);
    std::int64_t pen_x = 0, pen_y = 0;
    for (unsigned i = 0; i < count; ++i) {
        const std::int64_t gx = pen_x + pos[i].x_offset;
        const std::int64_t gy = pen_y + pos[i].y_offset;
        // Glyphs sit on whole pixels; HarfBuzz's y axis points up.
        out.glyphs.push_back({info[i].codepoint, -static_cast<std::int32_t>((gy + 32) >> 6), (gx + 32) >> 6});
        pen_x += pos[i].x_advance;
        pen_y += pos[i].y_advance;
    }
    out.advance = _round_pixel(pen_x);
    return out;
}

Font::Glyph& Font::glyph(std::uint32_t id) const
{
    auto it = glyphs_.find(id);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    FT_Face face = h_->face;
    if (FT_Load_Glyph(face, id, _LOAD_FLAGS) == 0 && face->glyph->format == FT_GLYPH_FORMAT_OUTLINE &&
        face->glyph->outline.n_points > 0) {
        FT_BBox cbox;
        FT_Outline_Get_CBox(&face->glyph->outline, &cbox);
        g.left = _floor_pixel(cbox.xMin);
        g.right = _ceil_pixel(cbox.xMax);
        g.top = -_ceil_pixel(cbox.yMax);
        g.bottom = -_floor_pixel(cbox.yMin);
        g.has_ink = g.right > g.left && g.bottom > g.top;
    }
    return glyphs_.emplace(id, std::move(g)).first->second;
}

bool Font::render_coverage(std::uint32_t id, const Glyph& g, int x0, int y0, int w, int rows,
                           std::vector<std::uint8_t>& out) const
{
    // The one size limit every raster passes; a part within a layer always does.
    check_raster_size(w, rows);
    FT_Face face = h_->face;
    if (FT_Load_Glyph(face, id, _LOAD_FLAGS) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    out.assign(static_cast<std::size_t>(w) * rows, 0);
    // Move the lower-left corner of the wanted part to the bitmap's origin; the
    // rasteriser clips to the bitmap, and whole-pixel moves keep every coverage.
    FT_Outline_Translate(&face->glyph->outline, -(static_cast<FT_Pos>(g.left) + x0) * 64,
                         (static_cast<FT_Pos>(g.top) + y0 + rows) * 64);
    FT_Bitmap bitmap{};
    bitmap.rows = static_cast<unsigned>(rows);
    bitmap.width = static_cast<unsigned>(w);
    bitmap.pitch = w;
    bitmap.buffer = out.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    return FT_Outline_Get_Bitmap(_library(), &face->glyph->outline, &bitmap) == 0;
}

LineBox Font::line_box(const ShapedLine& line) const
{
    const std::lock_guard lock(mutex_);
    LineBox box{0, ascender_, line.advance, ascender_};
    box.right = std::max<std::int64_t>(box.right, 0);
    for (const PlacedGlyph& pg : line.glyphs) {
        const Glyph& g = glyph(pg.id);
        if (!g.has_ink) continue;
        box.left = std::min(box.left, pg.x + g.left);
        box.right = std::max(box.right, pg.x + g.right);
        box.top = std::min<std::int64_t>(box.top, std::int64_t(ascender_) + pg.y + g.top);
        box.bottom = std::max<std::int64_t>(box.bottom, std::int64_t(ascender_) + pg.y + g.bottom);
    }
    return box;
}

void Font::draw(Layer& layer, const ShapedLine& line, std::int64_t x, std::int64_t y, Rgba colour) const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::uint8_t> scratch;
    const bool small = pixel_size_ <= _MAX_KEPT_GLYPH_SIZE;
    for (const PlacedGlyph& pg : line.glyphs) {
        Glyph& g = glyph(pg.id);
        if (!g.has_ink) continue;
        const std::int64_t gx = x + pg.x + g.left;
        const std::int64_t gy = y + ascender_ + pg.y + g.top;
        const int w = g.right - g.left;
        const int rows = g.bottom - g.top;
        // Skip glyphs wholly outside the layer before making their image.
        if (gx >= layer.width() || gy >= layer.height() || gx + w <= 0 || gy + rows <= 0) continue;
        // The part of the ink box inside the layer, relative to the box.
        const int x0 = static_cast<int>(std::max<std::int64_t>(0, -gx));
        const int y0 = static_cast<int>(std::max<std::int64_t>(0, -gy));
        const int x1 = static_cast<int>(std::min<std::int64_t>(w, layer.width() - gx));
        const int y1 = static_cast<int>(std::min<std::int64_t>(rows, layer.height() - gy));
        // The image in use covers the box from (cx, cy) on, pitch pixels wide.
        const std::uint8_t* cov = g.coverage.data();
        int cx = 0, cy = 0, pitch = w;
        if (g.coverage.empty()) {
            if (small && kept_bytes_ + std::size_t(w) * rows <= _MAX_KEPT_BYTES_PER_FACE) {
                if (!render_coverage(pg.id, g, 0, 0, w, rows, g.coverage)) {
                    g.has_ink = false;
                    g.coverage.clear();
                    continue;
                }
                kept_bytes_ += g.coverage.size();
                cov = g.coverage.data();
            } else if (raster_size_fits(w, rows)) {
                if (!render_coverage(pg.id, g, 0, 0, w, rows, scratch)) continue;
                cov = scratch.data();
            } else {
                // Beyond the raster limit only the part inside the layer is made.
                // The rasteriser's clipping may round coverage next to the cut
                // by one step; only glyphs of more than 40 megapixels come here.
                if (!render_coverage(pg.id, g, x0, y0, x1 - x0, y1 - y0, scratch)) continue;
                cov = scratch.data();
                cx = x0;
                cy = y0;
                pitch = x1 - x0;
            }
        }
        for (int j = y0; j < y1; ++j) {
            const std::uint8_t* c = cov + static_cast<std::size_t>(j - cy) * pitch;
            Rgba* d = layer.row(static_cast<int>(gy + j)) + gx;
            for (int i = x0; i < x1; ++i) {
                const std::uint8_t a = c[i - cx];
                if (a) blend_over(d[i], Rgba{colour.r, colour.g, colour.b, a});
            }
        }
    }
}

}  // namespace lumeva
