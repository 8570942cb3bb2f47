// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lanczos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lumeva {

namespace {

// Resamples a picture in two one-dimensional passes, rows first and columns second. _taps works
// out for one axis which source pixels feed each destination pixel and with what weight;
// resize_lanczos calls it once per axis and reuses the weights for every row and column. The sums
// between the passes stay in doubles, so rounding and clamping happen only once, at the end.
constexpr double SUPPORT = 3.0;

double _sinc(double x)
{
    // The limit at zero, where the division below would be 0/0.
    if (x == 0.0) return 1.0;
    const double px = std::numbers::pi * x;
    return std::sin(px) / px;
}

double _lanczos(double x)
{
    return std::abs(x) < SUPPORT ? _sinc(x) * _sinc(x / SUPPORT) : 0.0;
}

// For each destination index: the first source index and the normalised weights.
struct Taps {
    std::vector<int> first;
    std::vector<std::vector<double>> weights;
};

Taps _taps(int src_len, int dst_len)
{
    Taps t;
    const double scale = static_cast<double>(src_len) / dst_len;
    // Shrinking 8 pixels to 4 gives scale 2 and a support of 6; enlarging keeps the support at 3.
    const double filter_scale = std::max(1.0, scale);
    const double support = SUPPORT * filter_scale;
    for (int i = 0; i < dst_len; ++i) {
        // Pixel centres lie at half positions: from 8 to 4, i = 0 is centred at 1.0 and takes s
        // from 0 to 6, the part below 0 being cut off.
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(src_len, static_cast<int>(std::ceil(centre + support)));
        std::vector<double> w;
        double sum = 0;
        for (int s = lo; s < hi; ++s) {
            const double v = _lanczos((s + 0.5 - centre) / filter_scale);
            w.push_back(v);
            sum += v;
        }
        // Sampled or edge-cut weights need not add up to 1; dividing by their sum keeps a flat
        // colour unchanged.
        if (sum != 0)
            for (double& v : w) v /= sum;
        t.first.push_back(lo);
        t.weights.push_back(std::move(w));
    }
    return t;
}

}  // namespace

QImage resize_lanczos(const QImage& src_in, QSize size)
{
    // Also keeps _taps from dividing by a zero length.
    if (src_in.isNull() || size.width() < 1 || size.height() < 1) return {};
    const QImage src = src_in.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int sw = src.width(), sh = src.height(), dw = size.width(), dh = size.height();
    const Taps tx = _taps(sw, dw);
    const Taps ty = _taps(sh, dh);

    // Horizontal pass into doubles, then vertical pass into bytes.
    std::vector<double> mid(static_cast<std::size_t>(dw) * sh * 4, 0.0);
    for (int y = 0; y < sh; ++y) {
        const uchar* row = src.constScanLine(y);
        for (int x = 0; x < dw; ++x) {
            double acc[4] = {0, 0, 0, 0};
            const auto& w = tx.weights[x];
            for (std::size_t k = 0; k < w.size(); ++k) {
                const uchar* p = row + (tx.first[x] + static_cast<int>(k)) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
            }
            std::copy(acc, acc + 4, mid.begin() + (static_cast<std::size_t>(y) * dw + x) * 4);
        }
    }
    QImage out(dw, dh, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < dh; ++y) {
        uchar* row = out.scanLine(y);
        const auto& w = ty.weights[y];
        for (int x = 0; x < dw; ++x) {
            double acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < w.size(); ++k) {
                const double* p = mid.data() + (static_cast<std::size_t>(ty.first[y] + static_cast<int>(k)) * dw + x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += p[c] * w[k];
            }
            // Negative kernel lobes can push a sum outside 0 to 255. Colour is capped at alpha, as
            // premultiplied pixels require: with alpha 100, a sum of 103 becomes 100.
            const int a = std::clamp(static_cast<int>(std::lround(acc[3])), 0, 255);
            for (int c = 0; c < 3; ++c)
                row[x * 4 + c] = static_cast<uchar>(std::clamp(static_cast<int>(std::lround(acc[c])), 0, a));
            row[x * 4 + 3] = static_cast<uchar>(a);
        }
    }
    return out.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace lumeva
