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

// Scratch rasters of one thread, kept between calls so that the preview's
// repeated scaling does not map and fault in fresh pages every time; large
// ones are given back after use.
struct _Scratch {
    std::vector<float> block, turned, mid;
    std::vector<double> acc;
    std::vector<std::uint8_t> bytes;

    void release_if_large()
    {
        constexpr std::size_t keep_bytes = 4u << 20;
        if (mid.capacity() * sizeof(float) > keep_bytes) *this = _Scratch();
    }
};

#define LUMEVA_PIXEL_LOOP inline __attribute__((always_inline))

// Rows the horizontal pass takes at once: a block of them turned to column
// order keeps one source column in one cache line, and each tap then weighs
// the column as a whole.
constexpr int BLOCK_ROWS = 16;

// Horizontal pass of channel c of an interleaved RGB raster (in_w × in_h) into
// in_h × out_w floats in s.mid, BLOCK_ROWS rows at a time.
LUMEVA_PIXEL_LOOP void _horizontal(const std::uint8_t* src, int c, int in_w, int in_h, const _Taps& tx, int out_w,
                                   _Scratch& s)
{
    constexpr int R = BLOCK_ROWS;
    s.block.assign(static_cast<std::size_t>(in_w) * R, 0.0f);  // bytes, exact as float
    s.turned.resize(static_cast<std::size_t>(out_w) * R);
    s.mid.resize(static_cast<std::size_t>(in_h) * out_w);
    float* block = s.block.data();
    float* turned = s.turned.data();
    const int n = tx.n;
    for (int y0 = 0; y0 < in_h; y0 += R) {
        const int rows = std::min(R, in_h - y0);
        for (int r = 0; r < rows; ++r) {
            const std::uint8_t* p = src + (static_cast<std::size_t>(y0 + r) * in_w) * 3 + c;
            for (int x = 0; x < in_w; ++x) block[x * R + r] = p[3 * x];
        }
        for (int x = 0; x < out_w; ++x) {
            const int* idx = &tx.index[static_cast<std::size_t>(x) * n];
            const double* wt = &tx.weight[static_cast<std::size_t>(x) * n];
            double a[R] = {};
            for (int j = 0; j < n; ++j) {
                const float* col = block + idx[j] * R;
                const double wk = wt[j];
                for (int r = 0; r < R; ++r) a[r] += wk * col[r];
            }
            for (int r = 0; r < R; ++r) turned[x * R + r] = static_cast<float>(a[r]);
        }
        for (int r = 0; r < rows; ++r) {
            float* m = s.mid.data() + static_cast<std::size_t>(y0 + r) * out_w;
            for (int x = 0; x < out_w; ++x) m[x] = turned[x * R + r];
        }
    }
}

// Rounds half away from zero into 0…255, as floor plus one for a fraction of at
// least ½: for v ≥ 0 the truncation is the floor and the fraction is exact;
// negative values truncate to at most 0 and clamp to 0. The sums stay far
// inside the int range (weights of magnitude below 2 on bytes).
LUMEVA_PIXEL_LOOP std::uint8_t _round_byte(double v)
{
    const int t = static_cast<int>(v);
    const int r = t + static_cast<int>(v - t >= 0.5);
    return static_cast<std::uint8_t>(std::min(255, std::max(0, r)));
}

// Vertical pass of the in_h × out_w floats into channel c of the interleaved
// RGB output, or into all three channels for a grey picture.
LUMEVA_PIXEL_LOOP void _vertical(const _Taps& ty, int out_w, int out_h, int c, bool grey, _Scratch& s,
                                 std::uint8_t* dst)
{
    const int n = ty.n;
    const float* mid = s.mid.data();
    s.acc.resize(static_cast<std::size_t>(out_w));
    s.bytes.resize(static_cast<std::size_t>(out_w));
    double* a = s.acc.data();
    for (int y = 0; y < out_h; ++y) {
        const int* idx = &ty.index[static_cast<std::size_t>(y) * n];
        const double* wt = &ty.weight[static_cast<std::size_t>(y) * n];
        std::uint8_t* b = s.bytes.data();
        if (n == 4) {
            // The usual case (every enlargement) in one sweep.
            const float* m0 = mid + static_cast<std::size_t>(idx[0]) * out_w;
            const float* m1 = mid + static_cast<std::size_t>(idx[1]) * out_w;
            const float* m2 = mid + static_cast<std::size_t>(idx[2]) * out_w;
            const float* m3 = mid + static_cast<std::size_t>(idx[3]) * out_w;
            const double w0 = wt[0], w1 = wt[1], w2 = wt[2], w3 = wt[3];
            for (int x = 0; x < out_w; ++x)
                b[x] = _round_byte((((0.0 + w0 * m0[x]) + w1 * m1[x]) + w2 * m2[x]) + w3 * m3[x]);
        } else {
            for (int x = 0; x < out_w; ++x) a[x] = 0.0;
            for (int j = 0; j < n; ++j) {
                const float* m = mid + static_cast<std::size_t>(idx[j]) * out_w;
                const double wk = wt[j];
                for (int x = 0; x < out_w; ++x) a[x] += wk * m[x];
            }
            for (int x = 0; x < out_w; ++x) b[x] = _round_byte(a[x]);
        }
        std::uint8_t* d = dst + static_cast<std::size_t>(y) * out_w * 3;
        if (grey) {
            for (int x = 0; x < out_w; ++x) d[3 * x] = d[3 * x + 1] = d[3 * x + 2] = b[x];
        } else {
            for (int x = 0; x < out_w; ++x) d[3 * x + c] = b[x];
        }
    }
}

// The picture scaled channel by channel (once for a grey picture), compiled
// for the widest vector unit the machine has. The file is built without
// contraction into fused multiply-adds, so every clone gives the same bytes.
__attribute__((target_clones("avx512f", "avx2", "default")))
void _resize_channels(const RgbImage& src, const _Taps& tx, const _Taps& ty, bool grey, RgbImage& out)
{
    thread_local _Scratch scratch;
    for (int c = 0; c < (grey ? 1 : 3); ++c) {
        _horizontal(src.px.data(), c, src.width, src.height, tx, out.width, scratch);
        _vertical(ty, out.width, out.height, c, grey, scratch, out.px.data());
    }
    scratch.release_if_large();
}

__attribute__((target_clones("avx512f", "avx2", "default")))
bool _is_grey(const RgbImage& img)
{
    const std::size_t row = static_cast<std::size_t>(img.width);
    for (int y = 0; y < img.height; ++y) {
        const std::uint8_t* p = img.px.data() + y * row * 3;
        unsigned diff = 0;
        for (std::size_t i = 0; i < row; ++i) diff |= unsigned(p[3 * i] ^ p[3 * i + 1]) | unsigned(p[3 * i] ^ p[3 * i + 2]);
        if (diff) return false;
    }
    return true;
}

#undef LUMEVA_PIXEL_LOOP

}  // namespace

RgbImage resize_bicubic(const RgbImage& src, int w, int h)
{
    check_raster_size(w, h);
    if (src.width == w && src.height == h) return src;
    const _Taps tx = _bicubic_taps(src.width, w);
    const _Taps ty = _bicubic_taps(src.height, h);
    RgbImage out(w, h);
    _resize_channels(src, tx, ty, _is_grey(src), out);
    return out;
}

}  // namespace lumeva
