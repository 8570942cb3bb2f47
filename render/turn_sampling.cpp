// SPDX-License-Identifier: GPL-3.0-or-later
// The inner loop of the free-angle turn. The vector path performs the same
// double operations per sample as TurnRow (multiply, then add: no fused
// multiply-add, so no rounding step is skipped) and truncates the same way.
#include "render/turn_sampling.h"

#include "render/vector_unit.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace lumeva {

namespace {

// Copies one turned row by taking a single source pixel per column, without blending.
// sample_turn_run picks the path by vector_unit, and the vector path leaves its last columns to
// the scalar one, so a row can mix both and they must agree exactly. Neither path clips.
inline void _sample_scalar(Rgba* dst, int lo, int hi, const Layer& src, const TurnRow& row)
{
    for (int x = lo; x < hi; ++x)
        dst[x] = src.at(static_cast<int>(row.sample_x(x)), static_cast<int>(row.sample_y(x)));
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void _sample_avx2(Rgba* dst, int lo, int hi, const Layer& src, const TurnRow& row)
{
    const __m256d half = _mm256_set1_pd(0.5);
    const __m256d half_nw = _mm256_set1_pd(row.half_nw);
    const __m256d c = _mm256_set1_pd(row.c);
    const __m256d s = _mm256_set1_pd(row.s);
    const __m256d a1 = _mm256_set1_pd(row.a1);
    const __m256d a2 = _mm256_set1_pd(row.a2);
    const __m256d b1 = _mm256_set1_pd(row.b1);
    const __m256d b2 = _mm256_set1_pd(row.b2);
    const __m256d four = _mm256_set1_pd(4.0);
    const __m128i stride = _mm_set1_epi32(src.width());
    // Pixels are gathered as iy * width + ix from row 0, which needs the rows to follow each other
    // without padding and a pixel to be 32 bits.
    const int* base = reinterpret_cast<const int*>(src.row(0));
    int x = lo;
    // Whole numbers in doubles: adding 4.0 per round stays exact, so no drift builds up along a
    // long row.
    __m256d xs = _mm256_setr_pd(x, x + 1.0, x + 2.0, x + 3.0);
    for (; x + 4 <= hi; x += 4) {
        const __m256d u = _mm256_sub_pd(_mm256_add_pd(xs, half), half_nw);
        const __m256d px = _mm256_add_pd(_mm256_add_pd(_mm256_mul_pd(u, c), a1), a2);
        const __m256d py = _mm256_add_pd(_mm256_sub_pd(b1, _mm256_mul_pd(u, s)), b2);
        const __m128i ix = _mm256_cvttpd_epi32(px);
        const __m128i iy = _mm256_cvttpd_epi32(py);
        const __m128i index = _mm_add_epi32(_mm_mullo_epi32(iy, stride), ix);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_i32gather_epi32(base, index, 4));
        xs = _mm256_add_pd(xs, four);
    }
    // The up to three columns left over: with lo = 2 and hi = 12 the loop covers 2 to 9, and this
    // call 10 and 11.
    _sample_scalar(dst, x, hi, src, row);
}
#endif

}  // namespace

void sample_turn_run(Rgba* dst, int lo, int hi, const Layer& src, const TurnRow& row)
{
    switch (vector_unit()) {
#if defined(__x86_64__)
    case VectorUnit::avx2: return _sample_avx2(dst, lo, hi, src, row);
#endif
    default: return _sample_scalar(dst, lo, hi, src, row);
    }
}

}  // namespace lumeva
