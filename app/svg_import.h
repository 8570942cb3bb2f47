// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

namespace lumeva {

// Raises LumevaError unless the SVG can be drawn from its own bytes alone: no
// reference to any file or address (href, url(), style sheets, XInclude), no
// entity declarations, embedded pictures only as Base64 data of the raster
// formats we read, and well-formed XML. The picture import checks this before
// converting; the converter checks it again.
void check_svg_self_contained(const QByteArray& svg);

// How long a conversion may take before the converter is stopped.
inline constexpr int SVG_CONVERSION_MILLISECONDS = 3000;

// The SVG drawn as a PNG that fits the display (296 × 128, aspect kept), by the
// converter program `converter` in a process of its own, stopped after
// timeout_ms. Raises LumevaError with a German reason when the SVG is refused,
// takes too long, or the converter fails.
std::vector<std::uint8_t> convert_svg_to_png(const QByteArray& svg, const QString& converter,
                                             int timeout_ms = SVG_CONVERSION_MILLISECONDS);

// Where the editor finds the converter: beside the executable in the build tree,
// in PREFIX/lib/lumeva when installed.
QString svg_converter_path();

}  // namespace lumeva
