// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-svg-convert: draws the SVG read from stdin as a PNG on stdout, fitted
// into the display (296 × 128, aspect kept), transparent where the SVG draws
// nothing. The editor runs it in a process of its own for a picture import, so
// a drawing that takes too long can be stopped and one that crashes takes only
// this process with it. It reads no file named in the SVG: the SVG must be
// self-contained, and the process may write into no file.
#include "app/svg_import.h"

#include "model/errors.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void _limit(int resource, rlim_t value)
{
    const rlimit limit{value, value};
    ::setrlimit(resource, &limit);
}

// Exit codes: 0 PNG written, 2 refused or unreadable SVG, 3 drawing failed.
int _convert()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return 3;
    const QByteArray svg = in.read(64 * 1024 * 1024);
    try {
        lumeva::check_svg_self_contained(svg);
    } catch (const lumeva::LumevaError&) {
        return 2;
    }
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) return 2;
    renderer.setAspectRatioMode(Qt::KeepAspectRatio);
    QSizeF size = renderer.defaultSize();
    if (size.width() <= 0 || size.height() <= 0) size = renderer.viewBoxF().size();
    if (size.width() <= 0 || size.height() <= 0) size = QSizeF(296, 128);
    const double scale = std::min(296.0 / size.width(), 128.0 / size.height());
    const int w = std::clamp(static_cast<int>(std::lround(size.width() * scale)), 1, 296);
    const int h = std::clamp(static_cast<int>(std::lround(size.height() * scale)), 1, 128);

    // Straight alpha over white: where nothing is drawn, the colour under the
    // transparent pixels is white.
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(qRgba(255, 255, 255, 0));
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, w, h));
    painter.end();

    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return 3;
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly) || out.write(png) != png.size()) return 3;
    out.close();
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    // No file may be written to (stdout is a pipe; a write elsewhere fails rather
    // than ends the process), and the work is bounded even if nobody stops the process.
    std::signal(SIGXFSZ, SIG_IGN);
    _limit(RLIMIT_FSIZE, 0);
    _limit(RLIMIT_CPU, 10);
#ifndef __SANITIZE_ADDRESS__
    // (The address sanitizer's shadow memory alone is far larger than this.)
    _limit(RLIMIT_AS, rlim_t(2) * 1024 * 1024 * 1024);
#endif
    _limit(RLIMIT_CORE, 0);
    QGuiApplication application(argc, argv);
    return _convert();
}
