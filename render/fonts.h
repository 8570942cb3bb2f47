// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/font_family.h"

#include "render/font_face.h"

#include <compare>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumeva {

// The folder of the running executable (BASE_DIR), found without a Qt
// application object; the current folder when it cannot be determined.
const std::filesystem::path& application_dir();

// (family, style) → the four candidate paths in the order they are tried:
// BASE_DIR/product name, FONT_DIR/product name, BASE_DIR/Noto name, FONT_DIR/Noto name.
// Families "sans" and "serif"; styles "regular", "bold", "italic", "bolditalic".
using BundledFontFiles = std::map<std::pair<std::string, std::string>, std::vector<std::filesystem::path>>;
BundledFontFiles bundled_font_files(const std::filesystem::path& base_dir);

// The candidates beside this executable.
extern const BundledFontFiles& BUNDLED_FONT_FILES;

// "bolditalic", "bold", "italic" or "regular".
std::string font_style(bool bold, bool italic);

// A key of the font cache: a size key (get_font) or a pixel-height key
// (get_font_for_pixel_height); the flag keeps the two shapes apart.
struct FontKey {
    bool pixel_height = false;
    FontFamily family = FontFamily::sans;
    int size = 1;
    bool bold = false;
    bool italic = false;
    auto operator<=>(const FontKey&) const = default;
};

// Fonts opened from one base folder. At most `capacity` keys are kept; beyond
// that the least recently used key is dropped and opened again when next asked
// for (the same file at the same size, so the same pixels). Font files are read
// once and kept, with their shaping tables, for the life of the cache.
// Safe to use from several threads: one lock guards the keys and the files
// read, and the fonts it hands out guard themselves (see Font).
class FontCache {
public:
    static constexpr std::size_t DEFAULT_CAPACITY = 64;

    explicit FontCache(std::filesystem::path base_dir, std::size_t capacity = DEFAULT_CAPACITY);

    // The first existing candidate of the family and style, else the first
    // existing one of the family's regular face, else none.
    std::optional<std::filesystem::path> bundled_font_path(FontFamily family,
                                                           bool bold = false, bool italic = false) const;
    // The font with an em square of size (truncated, at least 1) pixels; the
    // built-in font at its own fixed size when no file can be opened. Fails
    // (LumevaError) only when the font engine itself cannot start.
    std::shared_ptr<Font> get_font(double size, FontFamily family = FontFamily::sans,
                                   bool bold = false, bool italic = false);
    // The same for a size in display pixels that is rounded (ties to even).
    std::shared_ptr<Font> get_font_for_pixel_height(double pixel_height,
                                                    FontFamily family = FontFamily::sans,
                                                    bool bold = false, bool italic = false);

    const BundledFontFiles& files() const { return files_; }
    std::size_t size() const;
    bool contains(const FontKey& key) const;

private:
    struct Entry {
        std::shared_ptr<Font> font;
        std::list<FontKey>::iterator use;  // its place in recent_
    };

    // The bytes of a font file, read on its first use, and the shaping tables
    // made from them; none when it cannot be read.
    struct FileFace {
        std::shared_ptr<const std::string> bytes;
        std::shared_ptr<const ShapingFace> shaping;
    };
    // These four expect mutex_ to be held.
    const FileFace* file_face(const std::filesystem::path& path);
    // The cached font of the key, now the most recently used; nullptr if none.
    std::shared_ptr<Font> find(const FontKey& key);
    void store(const FontKey& key, std::shared_ptr<Font> font);
    std::shared_ptr<Font> font_of_size(int size, FontFamily family, bool bold, bool italic);

    std::filesystem::path base_dir_;
    BundledFontFiles files_;
    std::size_t capacity_;
    mutable std::mutex mutex_;
    std::map<FontKey, Entry> cache_;
    std::list<FontKey> recent_;  // most recently used first
    std::map<std::filesystem::path, FileFace> files_read_;
};

// The built-in font, opened once (by whichever thread asks first), at
// BUILTIN_FONT_PIXEL_SIZE.
std::shared_ptr<Font> builtin_font();

// The process-wide cache (_FONT_CACHE) over the executable's folder (installed:
// ../share/lumeva from it), and the operations on it.
FontCache& _font_cache();
std::optional<std::filesystem::path> get_bundled_font_path(FontFamily family = FontFamily::sans,
                                                           bool bold = false, bool italic = false);
std::shared_ptr<Font> get_font(double size, FontFamily family = FontFamily::sans,
                               bool bold = false, bool italic = false);
std::shared_ptr<Font> get_font_for_pixel_height(double pixel_height,
                                                FontFamily family = FontFamily::sans,
                                                bool bold = false, bool italic = false);

}  // namespace lumeva
