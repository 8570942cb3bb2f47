// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>

namespace lumeva {

// Lanczos (a = 3) resampling of a picture to size, separable, on premultiplied
// colour so that transparent pixels do not bleed their colour; the kernel is
// widened by the scale factor when shrinking. The result is RGBA8888.
QImage resize_lanczos(const QImage& src, QSize size);

}  // namespace lumeva
