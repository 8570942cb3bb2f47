// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>

#include <jpeglib.h>

namespace lumeva {

// Holds the coefficients of a JPEG in several scans packed instead of the JPEG
// library's 128 bytes a block: each block row is kept as zero runs and small
// values and unpacked only while the library works on it. The library then
// reads and writes the same coefficients as with its own arrays, so the
// decoded pixels are the same, while memory holds about as much as the
// coefficients need.
//
// Install it on a created decompressor, before jpeg_start_decompress; it must
// outlive the decompressor's use. Rows above the library's window are let go
// once rows come out (one output pass, as without buffered-image mode). The
// budget holds the packed rows and unpacked windows, and, from the first row
// out on, the caller's output_row_bytes for each row out: beyond it, the
// library's error exit is taken (before any row comes out when all the data
// was there) and over_budget() tells why.
class PackedCoefficients {
public:
    PackedCoefficients(j_decompress_ptr info, std::size_t budget, std::size_t output_row_bytes);
    ~PackedCoefficients();
    PackedCoefficients(const PackedCoefficients&) = delete;
    PackedCoefficients& operator=(const PackedCoefficients&) = delete;

    bool over_budget() const;

    struct Store;

private:
    std::unique_ptr<Store> store_;
};

}  // namespace lumeva
