// SPDX-License-Identifier: GPL-3.0-or-later
// lumeva-icon-render: a build tool that draws an SVG icon as a square PNG of the
// given size, transparent where the SVG draws nothing; with MARGIN, that many
// transparent pixels stay free on each side (so a design on a grid of 22 units
// draws at 2 pixels a unit into 48 pixels).
// Usage: lumeva-icon-render IN.svg SIZE OUT.png [MARGIN]
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        std::fputs("usage: lumeva-icon-render IN.svg SIZE OUT.png [MARGIN]\n", stderr);
        return 2;
    }
    bool ok = false;
    const int size = QString::fromLocal8Bit(argv[2]).toInt(&ok);
    bool margin_ok = true;
    const int margin = argc == 5 ? QString::fromLocal8Bit(argv[4]).toInt(&margin_ok) : 0;
    if (!ok || !margin_ok || size < 1 || size > 1024 || margin < 0 || 2 * margin >= size) {
        std::fprintf(stderr, "lumeva-icon-render: bad size '%s' or margin\n", argv[2]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "lumeva-icon-render: cannot read '%s'\n", argv[1]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin));
    }
    // No time stamp or other varying chunk: the same SVG gives the same bytes.
    if (!image.convertToFormat(QImage::Format_ARGB32).save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "lumeva-icon-render: cannot write '%s'\n", argv[3]);
        return 1;
    }
    return 0;
}
