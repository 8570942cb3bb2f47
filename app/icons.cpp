// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icons.h"

#include "app/lanczos.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#ifdef LUMEVA_HAVE_QTSVG
#include <QSvgRenderer>
#endif

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace lumeva {

namespace {

// Icon and logo files are small; anything larger is not read.
constexpr qint64 MAX_ICON_FILE_BYTES = 16 * 1024 * 1024;

std::optional<QByteArray> _read_bytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() > MAX_ICON_FILE_BYTES) return std::nullopt;
    return f.readAll();
}

std::optional<QImage> _read_raster(const QString& path)
{
    QImageReader reader(path);
    reader.setAllocationLimit(64);
    // SVG goes through the SVG rasterizer only, never through the raster reader.
    const QByteArray format = reader.format().toLower();
    if (format == "svg" || format == "svgz") return std::nullopt;
    QImage img = reader.read();
    if (img.isNull()) return std::nullopt;
    return img.convertToFormat(QImage::Format_RGBA8888);
}

QImage _resize_smooth(const QImage& img, QSize size)
{
    return resize_lanczos(img, size);
}

bool _is_svg_path(const QString& path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

// The icons rendered so far, by their file's bytes and size: the window shows
// the same icon on several buttons and sets it again whenever a toggle changes,
// and each rendering parses the whole SVG again. Icons are few, so this stays small.
std::optional<QImage> _rendered_icon(const QByteArray& bytes, QSize size)
{
    using Key = std::tuple<QByteArray, int, int>;
    static std::mutex guard;
    static std::map<Key, std::optional<QImage>> rendered;
    Key key{bytes, size.width(), size.height()};
    {
        const std::lock_guard lock(guard);
        if (const auto it = rendered.find(key); it != rendered.end()) return it->second;
    }
    std::optional<QImage> img = render_svg_bytes(bytes, size);
    const std::lock_guard lock(guard);
    return rendered.emplace(std::move(key), std::move(img)).first->second;
}

}  // namespace

std::optional<QImage> render_svg_bytes(QByteArray bytes, QSize size)
{
#ifdef LUMEVA_HAVE_QTSVG
    bytes.removeIf([](char c) { return c == '\0'; });
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid() || size.width() < 1 || size.height() < 1) return std::nullopt;
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter painter(&img);
    renderer.render(&painter);
    painter.end();
    return img.convertToFormat(QImage::Format_RGBA8888);
#else
    (void)bytes;
    (void)size;
    return std::nullopt;
#endif
}

std::optional<QImage> render_svg_bytes_at_height(QByteArray bytes, int height)
{
#ifdef LUMEVA_HAVE_QTSVG
    bytes.removeIf([](char c) { return c == '\0'; });
    QSvgRenderer renderer(bytes);
    if (!renderer.isValid()) return std::nullopt;
    const QSizeF natural = renderer.defaultSize();
    if (natural.height() <= 0 || natural.width() <= 0) return std::nullopt;
    const int width = std::max(1, static_cast<int>(std::lround(natural.width() * height / natural.height())));
    return render_svg_bytes(bytes, QSize(width, height));
#else
    (void)bytes;
    (void)height;
    return std::nullopt;
#endif
}

std::optional<QImage> load_icon_image(const std::filesystem::path& icon_dir, const QString& icon_name,
                                      QSize size, bool svg_available)
{
    for (const char* ext : ICON_EXTENSIONS) {
        const QString path = QString::fromStdString((icon_dir / (icon_name.toStdString() + ext)).string());
        if (!QFile::exists(path)) continue;
        if (_is_svg_path(path)) {
            if (!svg_available) continue;
            const auto bytes = _read_bytes(path);
            if (!bytes) continue;
            if (auto img = _rendered_icon(*bytes, size)) return img;
            continue;
        }
        if (auto img = _read_raster(path)) return _resize_smooth(*img, size);
    }
    return std::nullopt;
}

std::optional<QImage> load_logo_image(const std::filesystem::path& file, int height, bool svg_available)
{
    const QString path = QString::fromStdString(file.string());
    if (!QFile::exists(path)) return std::nullopt;
    if (svg_available) {
        const auto bytes = _read_bytes(path);
        if (!bytes) return std::nullopt;
        return render_svg_bytes_at_height(*bytes, height);
    }
    // Without the SVG rasterizer only a raster file under that name can load.
    const auto img = _read_raster(path);
    if (!img) return std::nullopt;
    const double f = static_cast<double>(height) / std::max(1, img->height());
    const int width = std::max(1, static_cast<int>(img->width() * f));
    return _resize_smooth(*img, QSize(width, height));
}

}  // namespace lumeva
