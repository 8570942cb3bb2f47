// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/icons.h"

#include "app/lanczos.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImageReader>
#include <QPainter>

#ifdef LUMEVA_HAVE_QTSVG
#include <QSvgRenderer>
#endif

#include <png.h>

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

// The picture the build drew in advance from these SVG bytes, when it is there
// and has the expected size (any size when `size` is empty); none otherwise, and
// the SVG is drawn instead. Reading it spares parsing and drawing the SVG, and
// the font lookups its text needs, before the window's first paint.
std::optional<QImage> _prerendered(const std::filesystem::path& svg_file, const QByteArray& bytes,
                                   const QString& size_text, QSize size)
{
    const QString name = QString::fromStdString(svg_file.stem().string());
    const std::filesystem::path file = svg_file.parent_path() / PRERENDERED_FOLDER /
                                       prerendered_file_name(name, bytes, size_text).toStdString();
    const QString path = QString::fromStdString(file.string());
    if (!QFile::exists(path)) return std::nullopt;
    // Read with libpng itself: the toolkit's image reader would first open every
    // image format plugin to learn what it reads.
    const auto file_bytes = _read_bytes(path);
    if (!file_bytes) return std::nullopt;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, file_bytes->constData(), static_cast<size_t>(file_bytes->size()))) {
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    const QSize got(static_cast<int>(png.width), static_cast<int>(png.height));
    if (got.width() < 1 || got.height() < 1 || got.width() > 4096 || got.height() > 4096 ||
        (!size.isEmpty() && got != size)) {
        png_image_free(&png);
        return std::nullopt;
    }
    QImage img(got, QImage::Format_RGBA8888);
    const bool read = png_image_finish_read(&png, nullptr, img.bits(), static_cast<png_int_32>(img.bytesPerLine()),
                                            nullptr) != 0;
    png_image_free(&png);
    if (!read) return std::nullopt;
    return img;
}

// The icons rendered so far, by their file's bytes and size: the window shows
// the same icon on several buttons and sets it again whenever a toggle changes,
// and each rendering parses the whole SVG again. Icons are few, so this stays small.
std::optional<QImage> _rendered_icon(const std::filesystem::path& svg_file, const QByteArray& bytes, QSize size)
{
    using Key = std::tuple<QByteArray, int, int>;
    static std::mutex guard;
    static std::map<Key, std::optional<QImage>> rendered;
    Key key{bytes, size.width(), size.height()};
    {
        const std::lock_guard lock(guard);
        if (const auto it = rendered.find(key); it != rendered.end()) return it->second;
    }
    std::optional<QImage> img =
        _prerendered(svg_file, bytes, QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), size);
    if (!img) img = render_svg_bytes(bytes, size);
    const std::lock_guard lock(guard);
    return rendered.emplace(std::move(key), std::move(img)).first->second;
}

}  // namespace

QString prerendered_file_name(const QString& name, const QByteArray& bytes, const QString& size)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(bytes);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(size.toUtf8());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArrayView(qVersion()));
    return name + QLatin1Char('-') + QString::fromLatin1(hash.result().toHex().left(24)) + QLatin1String(".png");
}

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
            if (auto img = _rendered_icon(icon_dir / (icon_name.toStdString() + ext), *bytes, size)) return img;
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
        if (auto img = _prerendered(file, *bytes, QStringLiteral("h%1").arg(height), QSize())) {
            if (img->height() == height) return img;
        }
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
