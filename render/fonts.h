#pragma once

#include "render/font_face.h"

#include <compare>
#include <filesystem>
#include <map>
#include <memory>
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
    std::string family;
    int size = 1;
    bool bold = false;
    bool italic = false;
    auto operator<=>(const FontKey&) const = default;
};

// Fonts opened from one base folder, kept for the life of the cache. Entries are
// never removed or replaced, so a key that once fell back to the built-in font
// keeps it even when the file appears later.
class FontCache {
public:
    explicit FontCache(std::filesystem::path base_dir);

    // The first existing candidate of the family and style, else the first
    // existing one of the family's regular face, else none.
    std::optional<std::filesystem::path> bundled_font_path(const std::optional<std::string>& family,
                                                           bool bold = false, bool italic = false) const;
    // The font with an em square of size (truncated, at least 1) pixels; the
    // built-in font at its own fixed size when no file can be opened. Fails
    // (LumevaError) only when the font engine itself cannot start.
    std::shared_ptr<Font> get_font(double size, const std::optional<std::string>& family = std::string("sans"),
                                   bool bold = false, bool italic = false);
    // The same for a size in display pixels that is rounded (ties to even).
    std::shared_ptr<Font> get_font_for_pixel_height(double pixel_height,
                                                    const std::optional<std::string>& family = std::string("sans"),
                                                    bool bold = false, bool italic = false);

    const BundledFontFiles& files() const { return files_; }
    std::size_t size() const { return cache_.size(); }
    bool contains(const FontKey& key) const { return cache_.count(key) != 0; }

private:
    // The bytes of a font file, read on its first use; none when it cannot be read.
    std::shared_ptr<const std::string> file_bytes(const std::filesystem::path& path);

    std::filesystem::path base_dir_;
    BundledFontFiles files_;
    std::map<FontKey, std::shared_ptr<Font>> cache_;
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> bytes_;
};

// The built-in font, opened once, at BUILTIN_FONT_PIXEL_SIZE.
std::shared_ptr<Font> builtin_font();

// The process-wide cache (_FONT_CACHE) over the executable's folder, and the
// operations on it.
FontCache& _font_cache();
std::optional<std::filesystem::path> get_bundled_font_path(const std::optional<std::string>& family = std::string("sans"),
                                                           bool bold = false, bool italic = false);
std::shared_ptr<Font> get_font(double size, const std::optional<std::string>& family = std::string("sans"),
                               bool bold = false, bool italic = false);
std::shared_ptr<Font> get_font_for_pixel_height(double pixel_height,
                                                const std::optional<std::string>& family = std::string("sans"),
                                                bool bold = false, bool italic = false);

}  // namespace lumeva
