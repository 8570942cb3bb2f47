// Bicubic resampling, one channel plane at a time.
//
// Every output value is the same sequence of double operations as the plain
// two-pass form (horizontal pass summed in double and stored as float, vertical
// pass summed in double, rounded half away from zero into 0…255); only taps of
// weight zero are left out, which changes no sum. A grey picture (R = G = B
// everywhere) is scaled as one plane and copied into the three channels.
#include "render/layer_ops.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumeva {

namespace {

double _keys_cubic(double x)
{
    constexpr double a = -0.5;
    x = std::fabs(x);
    if (x < 1.0) return ((a + 2.0) * x - (a + 3.0)) * x * x + 1.0;
    if (x < 2.0) return (((x - 5.0) * x + 8.0) * x - 4.0) * a;
    return 0.0;
}

// The taps of one axis: output i sums weight[i·n + j] · input[index[i·n + j]]
// for j = 0 … n − 1 in this order. Runs shorter than n are padded at the end
// with weight zero on a valid index.
struct _Taps {
    int n = 0;
    std::vector<int> index;
    std::vector<double> weight;
};

// The normalised weights of the Keys kernel (widened when shrinking), reduced
// to the run from the first to the last non-zero weight of each output.
_Taps _bicubic_taps(int in, int out)
{
    const double scale = static_cast<double>(in) / out;
    const double support = 2.0 * std::max(1.0, scale);
    const double filter_scale = std::max(1.0, scale);
    const int size = static_cast<int>(std::ceil(support)) * 2 + 1;
    std::vector<double> full(static_cast<std::size_t>(out) * size, 0.0);
    std::vector<int> first(static_cast<std::size_t>(out));  // offset of the run in the row of full
    std::vector<int> start(static_cast<std::size_t>(out));  // input index of the run's first tap
    std::vector<int> count(static_cast<std::size_t>(out));
    int n = 1;
    for (int i = 0; i < out; ++i) {
        const double centre = (i + 0.5) * scale;
        const int lo = std::max(0, static_cast<int>(centre - support + 0.5));
        int hi = std::min(in, static_cast<int>(centre + support + 0.5));
        hi = std::min(hi, lo + size);
        double sum = 0;
        double* w = &full[static_cast<std::size_t>(i) * size];
        for (int k = lo; k < hi; ++k) {
            w[k - lo] = _keys_cubic((k - centre + 0.5) / filter_scale);
            sum += w[k - lo];
        }
        if (sum != 0)
            for (int k = 0; k < hi - lo; ++k) w[k] /= sum;
        int a = 0;
        int b = std::max(0, hi - lo);
        while (a < b && w[a] == 0.0) ++a;
        while (b > a && w[b - 1] == 0.0) --b;
        if (a == b) a = 0, b = 1;  // all zero: one zero tap at lo
        first[static_cast<std::size_t>(i)] = a;
        start[static_cast<std::size_t>(i)] = lo + a;
        count[static_cast<std::size_t>(i)] = b - a;
        n = std::max(n, b - a);
    }
    _Taps t;
    t.n = n;
    t.index.assign(static_cast<std::size_t>(out) * n, 0);
    t.weight.assign(static_cast<std::size_t>(out) * n, 0.0);
    for (int i = 0; i < out; ++i) {
        const int f = start[static_cast<std::size_t>(i)];
        const int c = count[static_cast<std::size_t>(i)];
        const double* w = &full[static_cast<std::size_t>(i) * size] + first[static_cast<std::size_t>(i)];
        for (int j = 0; j < n; ++j) {
            const std::size_t at = static_cast<std::size_t>(i) * n + j;
            t.index[at] = j < c ? f + j : f + c - 1;
            t.weight[at] = j < c ? w[j] : 0.0;
        }
    }
    return t;
}

// Horizontal pass of one plane (in_w × rows bytes) into out_w × rows floats.
template <int N>
void _horizontal(const std::uint8_t* src, int in_w, int rows, const _Taps& tx, int out_w, float* mid)
{
    const int n = N > 0 ? N : tx.n;
    std::vector<double> line(static_cast<std::size_t>(in_w));
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* s = src + static_cast<std::size_t>(y) * in_w;
        for (int x = 0; x < in_w; ++x) line[static_cast<std::size_t>(x)] = s[x];
        float* d = mid + static_cast<std::size_t>(y) * out_w;
        const int* idx = tx.index.data();
        const double* wt = tx.weight.data();
        for (int x = 0; x < out_w; ++x, idx += n, wt += n) {
            double acc = 0.0;
            for (int j = 0; j < n; ++j) acc += wt[j] * line[static_cast<std::size_t>(idx[j])];
            d[x] = static_cast<float>(acc);
        }
    }
}

// Rounds half away from zero into 0…255: the truncation of a clamped positive
// value is its floor, and the fraction is exact.
inline std::uint8_t _round_byte(double v)
{
    const double c = std::min(255.0, std::max(0.0, v));
    const int t = static_cast<int>(c);
    return static_cast<std::uint8_t>(t + (c - t >= 0.5 ? 1 : 0));
}

// Vertical pass of out_w × in_h floats into out_w × out_h bytes.
void _vertical(const float* mid, int out_w, const _Taps& ty, int out_h, std::uint8_t* dst)
{
    const int n = ty.n;
    std::vector<double> acc(static_cast<std::size_t>(out_w));
    for (int y = 0; y < out_h; ++y) {
        const int* idx = &ty.index[static_cast<std::size_t>(y) * n];
        const double* wt = &ty.weight[static_cast<std::size_t>(y) * n];
        double* a = acc.data();
        std::fill(acc.begin(), acc.end(), 0.0);
        for (int j = 0; j < n; ++j) {
            const float* m = mid + static_cast<std::size_t>(idx[j]) * out_w;
            const double wk = wt[j];
            for (int x = 0; x < out_w; ++x) a[x] += wk * m[x];
        }
        std::uint8_t* d = dst + static_cast<std::size_t>(y) * out_w;
        for (int x = 0; x < out_w; ++x) d[x] = _round_byte(a[x]);
    }
}

// One plane from in_w × in_h bytes to out_w × out_h bytes.
void _resize_plane(const std::uint8_t* src, int in_w, int in_h, const _Taps& tx, const _Taps& ty, int out_w,
                   int out_h, std::uint8_t* dst)
{
    std::vector<float> mid(static_cast<std::size_t>(out_w) * in_h);
    if (tx.n == 4)
        _horizontal<4>(src, in_w, in_h, tx, out_w, mid.data());
    else
        _horizontal<0>(src, in_w, in_h, tx, out_w, mid.data());
    _vertical(mid.data(), out_w, ty, out_h, dst);
}

bool _is_grey(const RgbImage& img)
{
    const std::uint8_t* p = img.px.data();
    const std::size_t n = img.px.size() / 3;
    unsigned diff = 0;
    for (std::size_t i = 0; i < n; ++i) diff |= unsigned(p[3 * i] ^ p[3 * i + 1]) | unsigned(p[3 * i] ^ p[3 * i + 2]);
    return diff == 0;
}

}  // namespace

RgbImage resize_bicubic(const RgbImage& src, int w, int h)
{
    check_raster_size(w, h);
    if (src.width == w && src.height == h) return src;
    const _Taps tx = _bicubic_taps(src.width, w);
    const _Taps ty = _bicubic_taps(src.height, h);
    const std::size_t in_n = static_cast<std::size_t>(src.width) * src.height;
    const std::size_t out_n = static_cast<std::size_t>(w) * h;
    RgbImage out(w, h);
    std::vector<std::uint8_t> plane(in_n);
    std::vector<std::uint8_t> scaled(out_n);
    const int channels = _is_grey(src) ? 1 : 3;
    for (int c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < in_n; ++i) plane[i] = src.px[3 * i + c];
        _resize_plane(plane.data(), src.width, src.height, tx, ty, w, h, scaled.data());
        if (channels == 1) {
            for (std::size_t i = 0; i < out_n; ++i) out.px[3 * i] = out.px[3 * i + 1] = out.px[3 * i + 2] = scaled[i];
        } else {
            for (std::size_t i = 0; i < out_n; ++i) out.px[3 * i + c] = scaled[i];
        }
    }
    return out;
}

}  // namespace lumeva
