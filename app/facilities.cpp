// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/facilities.h"

#include "camera/camera_environment.h"
#include "camera/camera_plugin.h"

#ifdef LUMEVA_HAVE_QTSVG
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#endif

namespace lumeva {

namespace {

bool _probe_svg()
{
#ifdef LUMEVA_HAVE_QTSVG
    // Renders a one-pixel document: the module can be linked yet fail to work
    // (a missing plugin), which counts as absent too.
    QSvgRenderer renderer(QByteArray(
        "<svg xmlns='http://www.w3.org/2000/svg' width='1' height='1'>"
        "<rect width='1' height='1' fill='#000'/></svg>"));
    if (!renderer.isValid()) return false;
    QImage img(1, 1, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    renderer.render(&p);
    p.end();
    return qAlpha(img.pixel(0, 0)) != 0;
#else
    return false;
#endif
}

}  // namespace

Facilities probe_facilities()
{
    Facilities f;
    f.svg = _probe_svg();
#ifdef LUMEVA_HAVE_QRENCODE
    f.qr_encoder = true;
#endif
#ifdef LUMEVA_HAVE_ZINT
    f.barcode_encoder = true;
#endif
    // The camera plugin is not loaded here: the probe only sees that it and the
    // libraries it needs are installed. A plugin that still fails to load on the
    // first scan is reported then.
    prepare_camera_environment();
    f.camera = camera_plugin_installed();
    f.barcode_decoder = f.camera && barcode_decoder_available();
    return f;
}

}  // namespace lumeva
