// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/layer.h"

namespace lumeva {

// Where destination column x of one turned row samples the source:
//   u  = (x + ½) − half_nw
//   px = (u·c + a1) + a2,   py = (b1 − u·s) + b2
// evaluated in exactly this order in doubles and truncated towards zero.
struct TurnRow {
    double half_nw, c, s, a1, a2, b1, b2;

    double sample_x(int x) const { return (((x + 0.5) - half_nw) * c + a1) + a2; }
    double sample_y(int x) const { return (b1 - ((x + 0.5) - half_nw) * s) + b2; }
};

// Copies the samples of columns [lo, hi) of a row into dst; every one of them
// must lie inside src. Takes the widest vector unit available, same bytes on each.
void sample_turn_run(Rgba* dst, int lo, int hi, const Layer& src, const TurnRow& row);

}  // namespace lumeva
