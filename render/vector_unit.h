// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lumeva {

// The vector instructions the pixel loops (bicubic scaling, tag bitmap) are
// run with. Every unit gives the same bytes; AVX2 is the faster. (AVX-512 was
// measured no faster than AVX2 on these loops, so it has no path of its own.)
enum class VectorUnit { baseline, avx2 };

// The widest unit this processor has, within the cap.
VectorUnit vector_unit();
// The widest unit the processor has, ignoring the cap.
VectorUnit detected_vector_unit();
// Caps the unit, so that tests and benchmarks can run the narrower paths on a
// wide machine; returns the previous cap. All three are safe from any thread
// (the cap is atomic, the detection made once).
VectorUnit limit_vector_unit(VectorUnit cap);

}  // namespace lumeva
