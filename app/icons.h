// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <filesystem>
#include <optional>

namespace lumeva {

// The sizes the buttons show icons at and the logo's height; the build draws
// every SVG icon at these in advance (see prerendered_file_name).
inline constexpr int BUTTON_ICON_SIZES[] = {40, 24};
inline constexpr int LOGO_HEIGHT = 40;
inline constexpr const char* LOGO_FILE = "orvanto.svg";
// The folder inside the icon folder with the pictures drawn in advance.
inline constexpr const char* PRERENDERED_FOLDER = "rendered";

// The file name (in PRERENDERED_FOLDER) of the SVG icon `name` with these bytes
// drawn at `size` ("40x40", or "h40" for a height with the width in proportion):
// NAME-KEY.png, KEY a hash of the bytes, the size and the toolkit's version, so
// that an edited SVG or another toolkit never finds a picture drawn from another.
QString prerendered_file_name(const QString& name, const QByteArray& bytes, const QString& size);

// The icon file extensions, in the order they are tried.
inline constexpr const char* ICON_EXTENSIONS[] = {".svg", ".png", ".ico", ".jpg", ".jpeg", ".webp"};

// Renders SVG bytes (NUL bytes removed first, wherever they stand) to an RGBA
// picture of exactly size; none when the document does not render.
std::optional<QImage> render_svg_bytes(QByteArray bytes, QSize size);
// The same at the given height, the width in proportion.
std::optional<QImage> render_svg_bytes_at_height(QByteArray bytes, int height);

// Loads icon_name from icon_dir at size: the first of NAME.svg, .png, .ico, .jpg,
// .jpeg, .webp that exists and loads. SVG files are skipped without an SVG
// rasterizer. None when no candidate loads.
std::optional<QImage> load_icon_image(const std::filesystem::path& icon_dir, const QString& icon_name,
                                      QSize size, bool svg_available);

// The logo at 40 pixels high, or none when it cannot be loaded.
std::optional<QImage> load_logo_image(const std::filesystem::path& file, int height, bool svg_available);

}  // namespace lumeva
