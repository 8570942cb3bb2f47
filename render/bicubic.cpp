// SPDX-License-Identifier: GPL-3.0-or-later
// Bicubic resampling, one channel plane at a time.
//
// Every output value is the same sequence of double operations as the plain
// two-pass form (horizontal pass summed in double and stored as float, vertical
// pass summed in double, rounded half away from zero into 0…255); only taps of
// weight zero are left out, which changes no sum. A grey picture (R = G = B
// everywhere) is scaled as one plane and copied into the three channels.
#include "render/layer_ops.h"
#include "render/vector_unit.h"

#include <algorithm>
#include <cmath>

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

// The taps of one axis: output i sums weight[i·n + j] · input[start[i] + j]
// for j = 0 … n − 1 in this order. Outputs with fewer non-zero weights than n
// have zero weights on the extra taps, which lie inside the input.
struct _Taps {
    int n = 0;
    std::vector<int> start;
    std::vector<double> weight;
};

// The normalised weights of the Keys kernel (widened when shrinking) for one
// output index, w[0 … hi − lo) for inputs lo … hi − 1.
class _AxisKernel {
public:
    _AxisKernel(int in, int out)
        : in_(in), scale_(static_cast<double>(in) / out), support_(2.0 * std::max(1.0, scale_)),
          filter_scale_(std::max(1.0, scale_)), size_(static_cast<int>(std::ceil(support_)) * 2 + 1),
          w_(static_cast<std::size_t>(size_))
    {
    }

    // Computes the weights of output i; returns lo, and the run of non-zero
    // weights as [lo + a, lo + b) (one zero tap at lo when all are zero).
    int weights(int i, int& a, int& b)
    {
        const double centre = (i + 0.5) * scale_;
        const int lo = std::max(0, static_cast<int>(centre - support_ + 0.5));
        int hi = std::min(in_, static_cast<int>(centre + support_ + 0.5));
        hi = std::min(hi, lo + size_);
        double sum = 0;
        for (int k = lo; k < hi; ++k) {
            w_[k - lo] = _keys_cubic((k - centre + 0.5) / filter_scale_);
            sum += w_[k - lo];
        }
        if (sum != 0)
            for (int k = 0; k < hi - lo; ++k) w_[k] /= sum;
        a = 0;
        b = std::max(0, hi - lo);
        while (a < b && w_[a] == 0.0) ++a;
        while (b > a && w_[b - 1] == 0.0) --b;
        if (a == b) {
            a = 0;
            b = 1;
            w_[0] = 0.0;
        }
        return lo;
    }
    const double* w() const { return w_.data(); }

private:
    int in_;
    double scale_, support_, filter_scale_;
    int size_;
    std::vector<double> w_;
};

_Taps _bicubic_taps(int in, int out)
{
    _AxisKernel kernel(in, out);
    int n = 1;
    for (int i = 0; i < out; ++i) {
        int a, b;
        kernel.weights(i, a, b);
        n = std::max(n, b - a);
    }
    _Taps t;
    t.n = n;
    t.start.resize(static_cast<std::size_t>(out));
    t.weight.assign(static_cast<std::size_t>(out) * n, 0.0);
    for (int i = 0; i < out; ++i) {
        int a, b;
        const int lo = kernel.weights(i, a, b);
        const int start = std::min(lo + a, in - n);  // n ≤ in: every run lies inside the input
        t.start[static_cast<std::size_t>(i)] = start;
        double* w = &t.weight[static_cast<std::size_t>(i) * n];
        for (int k = a; k < b; ++k) w[lo + k - start] = kernel.w()[k];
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
        const std::size_t floats = block.capacity() + turned.capacity() + mid.capacity();
        if (floats * sizeof(float) + acc.capacity() * sizeof(double) > keep_bytes) *this = _Scratch();
    }
};

// The taps of both axes of one scaling.
struct _Plan {
    int in_w = 0, out_w = 0, in_h = 0, out_h = 0;
    _Taps tx, ty;

    bool is(int iw, int ow, int ih, int oh) const { return in_w == iw && out_w == ow && in_h == ih && out_h == oh; }
};

// The plan of a scaling; the last two small ones of this thread are kept, as
// the preview scales the same sizes on every update. Large plans are built in
// local and not kept.
const _Plan& _plan(int in_w, int out_w, int in_h, int out_h, _Plan& local)
{
    thread_local _Plan kept[2];
    thread_local int next = 0;
    for (const _Plan& p : kept)
        if (p.is(in_w, out_w, in_h, out_h)) return p;
    local.tx = _bicubic_taps(in_w, out_w);
    local.ty = _bicubic_taps(in_h, out_h);
    local.in_w = in_w;
    local.out_w = out_w;
    local.in_h = in_h;
    local.out_h = out_h;
    constexpr std::size_t keep_weights = 1u << 16;
    if (local.tx.weight.size() + local.ty.weight.size() > keep_weights) return local;
    _Plan& slot = kept[next];
    next = 1 - next;
    slot = std::move(local);
    return slot;
}

#define LUMEVA_PIXEL_LOOP inline __attribute__((always_inline))

// Rows the horizontal pass takes at once: a block of them turned to column
// order keeps one source column in one cache line, and each tap then weighs
// the column as a whole.
constexpr int BLOCK_ROWS = 16;

// Horizontal pass of channel c of an interleaved RGB raster (in_w × in_h) into
// in_h × out_w floats in s.mid, R rows at a time.
template <int R>
LUMEVA_PIXEL_LOOP void _horizontal(const std::uint8_t* src, int c, int in_w, int in_h, const _Taps& tx, int out_w,
                                   _Scratch& s)
{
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
            const float* first = block + static_cast<std::size_t>(tx.start[static_cast<std::size_t>(x)]) * R;
            const double* wt = &tx.weight[static_cast<std::size_t>(x) * n];
            double a[R] = {};
            for (int j = 0; j < n; ++j) {
                const float* col = first + j * R;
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
        const float* first = mid + static_cast<std::size_t>(ty.start[static_cast<std::size_t>(y)]) * out_w;
        const double* wt = &ty.weight[static_cast<std::size_t>(y) * n];
        std::uint8_t* b = s.bytes.data();
        if (n == 4) {
            // The usual case (every enlargement) in one sweep.
            const float* m0 = first;
            const float* m1 = m0 + out_w;
            const float* m2 = m1 + out_w;
            const float* m3 = m2 + out_w;
            const double w0 = wt[0], w1 = wt[1], w2 = wt[2], w3 = wt[3];
            for (int x = 0; x < out_w; ++x)
                b[x] = _round_byte((((0.0 + w0 * m0[x]) + w1 * m1[x]) + w2 * m2[x]) + w3 * m3[x]);
        } else {
            for (int x = 0; x < out_w; ++x) a[x] = 0.0;
            for (int j = 0; j < n; ++j) {
                const float* m = first + static_cast<std::size_t>(j) * out_w;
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

// The picture scaled channel by channel (once for a grey picture).
LUMEVA_PIXEL_LOOP void _resize_channels(const RgbImage& src, const _Taps& tx, const _Taps& ty, bool grey,
                                        RgbImage& out)
{
    thread_local _Scratch scratch;
    for (int c = 0; c < (grey ? 1 : 3); ++c) {
        // Rasters of fewer rows than a block go row by row, so the block never
        // outgrows the picture.
        if (src.height >= BLOCK_ROWS)
            _horizontal<BLOCK_ROWS>(src.px.data(), c, src.width, src.height, tx, out.width, scratch);
        else
            _horizontal<1>(src.px.data(), c, src.width, src.height, tx, out.width, scratch);
        _vertical(ty, out.width, out.height, c, grey, scratch, out.px.data());
    }
    scratch.release_if_large();
}

LUMEVA_PIXEL_LOOP bool _is_grey(const RgbImage& img)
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

// The same loops compiled for each vector unit. The file is built without
// contraction into fused multiply-adds, so every unit gives the same bytes.
#if defined(__x86_64__)
__attribute__((target("avx2"))) void _scale_avx2(const RgbImage& src, const _Taps& tx, const _Taps& ty, RgbImage& out)
{
    _resize_channels(src, tx, ty, _is_grey(src), out);
}
#endif
void _scale_baseline(const RgbImage& src, const _Taps& tx, const _Taps& ty, RgbImage& out)
{
    _resize_channels(src, tx, ty, _is_grey(src), out);
}

void _scale(const RgbImage& src, const _Taps& tx, const _Taps& ty, RgbImage& out)
{
    switch (vector_unit()) {
#if defined(__x86_64__)
    case VectorUnit::avx2: return _scale_avx2(src, tx, ty, out);
#endif
    default: return _scale_baseline(src, tx, ty, out);
    }
}

#undef LUMEVA_PIXEL_LOOP

}  // namespace

RgbImage resize_bicubic(const RgbImage& src, int w, int h)
{
    check_raster_size(w, h);
    if (src.width == w && src.height == h) return src;
    if (src.width <= 0 || src.height <= 0) return RgbImage(w, h, 0);  // nothing to sample: black
    _Plan local;
    const _Plan& plan = _plan(src.width, w, src.height, h, local);
    RgbImage out(w, h);
    _scale(src, plan.tx, plan.ty, out);
    return out;
}

}  // namespace lumeva
