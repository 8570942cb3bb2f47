// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/fonts.h"

#include "model/errors.h"
#include "model/file_io.h"
#include "model/install_paths.h"
#include "model/translate.h"
#include "model/value_cleaning.h"
#include "render/builtin_font.h"

#include <algorithm>
#include <system_error>

namespace lumeva {

namespace {

// Font files larger than this are not read (the Noto faces are about 0.6 MB).
constexpr std::uintmax_t _MAX_FONT_FILE_BYTES = 64ull * 1024 * 1024;

// One row names a face by the family and style strings that form its lookup key, and gives two
// file names for it, the product one tried before the Noto one.
struct _FaceNames {
    const char* family;
    const char* style;
    const char* product;
    const char* noto;
};

// The style words must match what font_style returns, and the family words what font_family_name
// returns, or the lookup in _first_existing finds no entry.
constexpr _FaceNames _FACES[] = {
    {"sans", "regular", "lumeva_notosans_regular.ttf", "NotoSans-Regular.ttf"},
    {"sans", "bold", "lumeva_notosans_bold.ttf", "NotoSans-Bold.ttf"},
    {"sans", "italic", "lumeva_notosans_italic.ttf", "NotoSans-Italic.ttf"},
    {"sans", "bolditalic", "lumeva_notosans_bolditalic.ttf", "NotoSans-BoldItalic.ttf"},
    {"serif", "regular", "lumeva_notoserif_regular.ttf", "NotoSerif-Regular.ttf"},
    {"serif", "bold", "lumeva_notoserif_bold.ttf", "NotoSerif-Bold.ttf"},
    {"serif", "italic", "lumeva_notoserif_italic.ttf", "NotoSerif-Italic.ttf"},
    {"serif", "bolditalic", "lumeva_notoserif_bolditalic.ttf", "NotoSerif-BoldItalic.ttf"},
};

std::filesystem::path _find_application_dir()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // The error_code overloads report failure through ec instead of throwing, so if the current
    // folder cannot be found either, the result is an empty path.
    if (ec || exe.empty()) return std::filesystem::current_path(ec);
    return exe.parent_path();
}

std::optional<std::filesystem::path> _first_existing(const BundledFontFiles& files, const std::string& family,
                                                     const std::string& style)
{
    const auto it = files.find({family, style});
    if (it == files.end()) return std::nullopt;
    for (const auto& candidate : it->second) {
        std::error_code ec;
        // An error while checking a path counts as absent, so the search moves on to the next
        // candidate.
        if (std::filesystem::exists(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

// A view without a copy: the string must outlive every use of the span.
std::span<const std::uint8_t> _span_of(const std::string& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

}  // namespace

const std::filesystem::path& application_dir()
{
    // Worked out once, on the first call, so a later change of the current folder does not move
    // it.
    static const std::filesystem::path dir = _find_application_dir();
    return dir;
}

BundledFontFiles bundled_font_files(const std::filesystem::path& base_dir)
{
    const std::filesystem::path font_dir = base_dir / "font";
    BundledFontFiles files;
    for (const auto& f : _FACES) {
        files[{f.family, f.style}] = {base_dir / f.product, font_dir / f.product, base_dir / f.noto, font_dir / f.noto};
    }
    return files;
}

// Binding this reference builds the process-wide cache during static initialisation, because
// _font_cache creates it on first call.
const BundledFontFiles& BUNDLED_FONT_FILES = _font_cache().files();

std::string font_style(bool bold, bool italic)
{
    if (bold && italic) return "bolditalic";
    if (bold) return "bold";
    if (italic) return "italic";
    return "regular";
}

std::shared_ptr<Font> builtin_font()
{
    // A null result is kept as well, which is why font_of_size tests for it.
    static const std::shared_ptr<Font> font =
        Font::open(builtin_font_data(), nullptr, BUILTIN_FONT_PIXEL_SIZE, {}, true);
    return font;
}

// files_ is built from the member base_dir_, since the parameter has been moved from by then; this
// needs base_dir_ declared before files_. A capacity of 0 becomes 1, so store never evicts from an
// empty list.
FontCache::FontCache(std::filesystem::path base_dir, std::size_t capacity)
    : base_dir_(std::move(base_dir)), files_(bundled_font_files(base_dir_)), capacity_(std::max<std::size_t>(1, capacity))
{
}

std::shared_ptr<Font> FontCache::find(const FontKey& key)
{
    const auto it = cache_.find(key);
    if (it == cache_.end()) return nullptr;
    // splice relinks the node without copying it, so the iterator held in the entry stays valid.
    recent_.splice(recent_.begin(), recent_, it->second.use);
    return it->second.font;
}

void FontCache::store(const FontKey& key, std::shared_ptr<Font> font)
{
    // A second push of the same key would leave a duplicate in recent_ that no entry points to.
    if (cache_.count(key)) return;
    if (cache_.size() >= capacity_) {
        // The map entry goes first, as the key is read from the list node that pop_back destroys.
        // Callers still holding the evicted font keep it alive through their shared_ptr.
        cache_.erase(recent_.back());
        recent_.pop_back();
    }
    recent_.push_front(key);
    cache_.emplace(key, Entry{std::move(font), recent_.begin()});
}

// Takes no lock, because files_ does not change after construction; font_of_size can therefore
// call it with mutex_ held. A missing bold italic falls straight back to regular, without trying
// bold or italic alone.
std::optional<std::filesystem::path> FontCache::bundled_font_path(FontFamily family, bool bold, bool italic) const
{
    const std::string fam(font_family_name(family));
    if (auto path = _first_existing(files_, fam, font_style(bold, italic))) return path;
    return _first_existing(files_, fam, "regular");
}

std::size_t FontCache::size() const
{
    const std::lock_guard lock(mutex_);
    return cache_.size();
}

bool FontCache::contains(const FontKey& key) const
{
    const std::lock_guard lock(mutex_);
    // Unlike find, this leaves the order of use untouched.
    return cache_.count(key) != 0;
}

std::shared_ptr<Font> FontCache::get_font(double size, FontFamily family, bool bold, bool italic)
{
    // 12.9 gives 12, while 0.4 gives 0 and is raised to 1; a size with no whole value also becomes
    // 1.
    const int n = std::max(1, trunc_whole(size).value_or(1));
    const std::lock_guard lock(mutex_);
    return font_of_size(n, family, bold, italic);
}

std::shared_ptr<Font> FontCache::font_of_size(int n, FontFamily family, bool bold, bool italic)
{
    FontKey key{false, family, n, bold, italic};
    if (auto cached = find(key)) return cached;
    std::shared_ptr<Font> font;
    if (const auto path = bundled_font_path(key.family, bold, italic)) {
        if (const FileFace* file = file_face(*path))
            font = Font::open(_span_of(*file->bytes), file->bytes, n, *path, false, file->shaping);
    }
    // The built-in font is stored under the requested key too, so later requests get it from the
    // cache until that key is evicted.
    if (!font) font = builtin_font();
    // Only a font engine that cannot start at all leaves nothing to draw with.
    if (!font) throw LumevaError(tr_text("Fonts", "Die Schriftbibliothek konnte nicht gestartet werden."));
    store(key, font);
    return font;
}

std::shared_ptr<Font> FontCache::get_font_for_pixel_height(double pixel_height, FontFamily family, bool bold,
                                                           bool italic)
{
    // Ties go to the even number: 12.5 gives 12 and 13.5 gives 14.
    const int n = std::max(1, round_whole(pixel_height).value_or(1));
    FontKey key{true, family, n, bold, italic};
    const std::lock_guard lock(mutex_);
    if (auto cached = find(key)) return cached;
    // Calls font_of_size rather than get_font, which would lock the non-recursive mutex_ again. A
    // new height can thus add two keys, one for the size and one for the height, both sharing one
    // font.
    std::shared_ptr<Font> font = font_of_size(n, key.family, bold, italic);
    store(key, font);
    return font;
}

const FontCache::FileFace* FontCache::file_face(const std::filesystem::path& path)
{
    // Every size of a face shares one copy of its file and its shaping tables.
    if (const auto it = files_read_.find(path); it != files_read_.end()) return &it->second;
    FileFace file;
    try {
        file.bytes = std::make_shared<const std::string>(read_file_text(path, _MAX_FONT_FILE_BYTES));
    } catch (const LumevaError&) {
        // Failures are not remembered in files_read_, so the next key that misses the cache tries
        // the file again.
        return nullptr;
    }
    // The span stays valid when file is moved into the map below, since the string itself sits
    // behind a shared_ptr and does not move.
    file.shaping = make_shaping_face(_span_of(*file.bytes), file.bytes);
    if (!file.shaping) return nullptr;
    // The pointer stays good after the call: map nodes do not move on later inserts, and nothing
    // erases from files_read_.
    return &files_read_.emplace(path, std::move(file)).first->second;
}

FontCache& _font_cache()
{
    static FontCache cache(asset_base_dir(application_dir(), "font"));
    return cache;
}

std::optional<std::filesystem::path> get_bundled_font_path(FontFamily family, bool bold, bool italic)
{
    return _font_cache().bundled_font_path(family, bold, italic);
}

std::shared_ptr<Font> get_font(double size, FontFamily family, bool bold, bool italic)
{
    return _font_cache().get_font(size, family, bold, italic);
}

std::shared_ptr<Font> get_font_for_pixel_height(double pixel_height, FontFamily family, bool bold, bool italic)
{
    return _font_cache().get_font_for_pixel_height(pixel_height, family, bold, italic);
}

}  // namespace lumeva
