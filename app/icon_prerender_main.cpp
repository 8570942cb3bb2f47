// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-icon-prerender: a build tool that draws every SVG icon of an icon folder
// at the button icon sizes (the logo at its height) with the editor's own SVG
// drawing, into the folder's pictures drawn in advance, so that the editor reads
// them instead of drawing SVGs before its first paint. The folder is emptied of
// older pictures first.
// Usage: lumeva-icon-prerender ICON_DIR
#include "app/icons.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;
using namespace lumeva;

namespace {

bool _save(const fs::path& folder, const QString& name, const QByteArray& bytes, const QString& size_text,
           const std::optional<QImage>& img)
{
    if (!img) return true;  // the editor shows its fallback for this icon as well
    const fs::path out = folder / prerendered_file_name(name, bytes, size_text).toStdString();
    if (img->save(QString::fromStdString(out.string()), "PNG")) return true;
    std::fprintf(stderr, "lumeva-icon-prerender: cannot write '%s'\n", out.c_str());
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: lumeva-icon-prerender ICON_DIR\n", stderr);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The SVG text of the logo needs the font database, and so an application.
    QGuiApplication app(argc, argv);
    const fs::path dir = fs::path(argv[1]);
    const fs::path folder = dir / PRERENDERED_FOLDER;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "lumeva-icon-prerender: cannot make '%s'\n", folder.c_str());
        return 1;
    }
    bool ok = true;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
        QFile f(QString::fromStdString(entry.path().string()));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "lumeva-icon-prerender: cannot read '%s'\n", entry.path().c_str());
            ok = false;
            continue;
        }
        const QByteArray bytes = f.readAll();
        const QString name = QString::fromStdString(entry.path().stem().string());
        if (entry.path().filename() == LOGO_FILE) {
            ok &= _save(folder, name, bytes, QStringLiteral("h%1").arg(LOGO_HEIGHT),
                        render_svg_bytes_at_height(bytes, LOGO_HEIGHT));
            continue;
        }
        for (const int side : BUTTON_ICON_SIZES) {
            ok &= _save(folder, name, bytes, QStringLiteral("%1x%1").arg(side),
                        render_svg_bytes(bytes, QSize(side, side)));
        }
    }
    return ok && !ec ? 0 : 1;
}
