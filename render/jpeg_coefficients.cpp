// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/jpeg_coefficients.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <vector>

#include <jerror.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace lumeva {

namespace {

constexpr int BLOCK = DCTSIZE2;
// Packed rows live in chunks of this many bytes, taken from slabs of
// SLAB_CHUNKS chunks, so rows that are packed anew scan after scan reuse
// the same memory instead of leaving the heap full of holes. Once the rows
// come out, each memory page whose chunks are all free is given back.
constexpr std::size_t CHUNK = 1024;
constexpr std::size_t SLAB_CHUNKS = 1024;
constexpr std::size_t PAGE = 4096;
constexpr std::size_t PAGE_CHUNKS = PAGE / CHUNK;
// The most bytes one block packs into: its DC difference, 63 values with
// escapes, the skips of long zero runs and the end.
constexpr std::size_t MAX_PACKED_BLOCK = 3 + 63 * 4 + 4 + 1;

// A block is packed as the zig-zag varint of its DC value minus the previous
// block's, then one byte per nonzero AC value in natural order: the zeros
// before it in the high nibble (15 meaning fifteen zeros and no value), the
// value in the low nibble (1..7 as is, 9..15 for -1..-7, 8 for a varint that
// follows), and a 0 byte at the end.
constexpr std::uint8_t END = 0x00;
constexpr std::uint8_t SKIP_15 = 0xF0;
constexpr int ESCAPE = 8;

std::uint8_t* _put_varint(std::uint8_t* out, int value)
{
    auto z = static_cast<std::uint32_t>((value << 1) ^ (value >> 31));
    while (z >= 0x80) {
        *out++ = static_cast<std::uint8_t>(z | 0x80);
        z >>= 7;
    }
    *out++ = static_cast<std::uint8_t>(z);
    return out;
}

const std::uint8_t* _get_varint(const std::uint8_t* in, int& value)
{
    std::uint32_t z = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = *in++;
        z |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    value = static_cast<int>(z >> 1) ^ -static_cast<int>(z & 1);
    return in;
}

// Bit i set where coefficient i is not zero.
std::uint64_t _nonzero(const JCOEF* c)
{
#ifdef __SSE2__
    std::uint64_t mask = 0;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < BLOCK; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + i + 8));
        const __m128i zeros = _mm_packs_epi16(_mm_cmpeq_epi16(a, zero), _mm_cmpeq_epi16(b, zero));
        mask |= std::uint64_t(~_mm_movemask_epi8(zeros) & 0xFFFF) << i;
    }
    return mask;
#else
    std::uint64_t mask = 0;
    for (int i = 0; i < BLOCK; ++i) mask |= std::uint64_t(c[i] != 0) << i;
    return mask;
#endif
}

std::uint8_t* _pack_block(const JCOEF* c, int& previous_dc, std::uint8_t* out)
{
    out = _put_varint(out, c[0] - previous_dc);
    previous_dc = c[0];
    std::uint64_t mask = _nonzero(c) & ~std::uint64_t(1);
    int previous = 0;
    while (mask) {
        const int p = std::countr_zero(mask);
        mask &= mask - 1;
        int run = p - previous - 1;
        for (; run >= 15; run -= 15) *out++ = SKIP_15;
        const int v = c[p];
        const int code = v >= 1 && v <= 7 ? v : v <= -1 && v >= -7 ? 8 - v : ESCAPE;
        *out++ = static_cast<std::uint8_t>(run << 4 | code);
        if (code == ESCAPE) out = _put_varint(out, v);
        previous = p;
    }
    *out++ = END;
    return out;
}

const std::uint8_t* _unpack_block(const std::uint8_t* in, int& previous_dc, JCOEF* c)
{
    int dc = 0;
    in = _get_varint(in, dc);
    previous_dc += dc;
    c[0] = static_cast<JCOEF>(previous_dc);
    int p = 0;
    for (std::uint8_t t; (t = *in++) != END;) {
        if (t == SKIP_15) {
            p += 15;
            continue;
        }
        p += (t >> 4) + 1;
        const int code = t & 15;
        int v = code <= 7 ? code : 8 - code;
        if (code == ESCAPE) in = _get_varint(in, v);
        if (p < BLOCK) c[p] = static_cast<JCOEF>(v);
    }
    return in;
}

struct _PackedRow {
    std::vector<std::uint32_t> chunks;
    std::size_t size = 0;  // 0: every block is zero
};

// One component's virtual block array: packed rows and the unpacked window the
// library last asked for, in slots that keep rows the next access asks for too.
struct _Array {
    JDIMENSION blocks = 0;
    JDIMENSION rows = 0;
    JDIMENSION max_access = 0;
    std::vector<_PackedRow> packed;
    std::vector<JCOEF> window;
    std::vector<long> slot_row;  // -1 for a free slot
    std::vector<char> dirty;
    std::vector<JBLOCKROW> pointers;
    JDIMENSION released = 0;  // rows above this are out and let go

    JCOEF* slot(std::size_t s) { return window.data() + s * blocks * BLOCK; }
};

struct _FreeSlab {
    void operator()(std::uint8_t* p) const { std::free(p); }
};

}  // namespace

struct PackedCoefficients::Store {
    j_decompress_ptr info = nullptr;
    std::size_t budget = 0;
    std::size_t output_row_bytes = 0;
    bool over = false;
    bool output = false;  // the library has begun to give out rows
    std::size_t windows = 0;
    std::size_t given_back = 0;  // bytes of pages handed back to the system
    std::vector<std::unique_ptr<std::uint8_t, _FreeSlab>> slabs;
    std::vector<std::uint32_t> free_chunks;
    std::vector<std::uint8_t> page_free;  // free chunks in each page
    std::vector<char> page_back;  // whether the page was handed back
    std::vector<std::unique_ptr<_Array>> arrays;
    std::vector<std::uint8_t> scratch;
    void (*library_realize)(j_common_ptr) = nullptr;

    std::size_t bytes() const
    {
        return slabs.size() * SLAB_CHUNKS * CHUNK - given_back + windows + scratch.size();
    }

    // False when the budget would be passed.
    bool note_bytes() const { return bytes() <= budget; }

    std::uint8_t* chunk(std::uint32_t i) { return slabs[i / SLAB_CHUNKS].get() + (i % SLAB_CHUNKS) * CHUNK; }

    bool take_chunk(std::uint32_t& i)
    {
        if (free_chunks.empty()) {
            const auto first = static_cast<std::uint32_t>(slabs.size() * SLAB_CHUNKS);
            auto* slab = static_cast<std::uint8_t*>(std::aligned_alloc(PAGE, SLAB_CHUNKS * CHUNK));
            if (!slab) return false;
            slabs.emplace_back(slab);
            for (std::uint32_t k = SLAB_CHUNKS; k-- > 0;) free_chunks.push_back(first + k);
            page_free.resize(page_free.size() + SLAB_CHUNKS / PAGE_CHUNKS, PAGE_CHUNKS);
            page_back.resize(page_free.size(), 0);
            if (!note_bytes()) return false;
        }
        i = free_chunks.back();
        free_chunks.pop_back();
        const std::size_t page = i / PAGE_CHUNKS;
        --page_free[page];
        if (page_back[page]) {
            page_back[page] = 0;
            given_back -= PAGE;
        }
        return true;
    }

    void release(_PackedRow& row)
    {
        for (const std::uint32_t i : row.chunks) {
            free_chunks.push_back(i);
            const std::size_t page = i / PAGE_CHUNKS;
            if (++page_free[page] == PAGE_CHUNKS && output) give_back(page);
        }
        row.chunks.clear();
        row.size = 0;
    }

    void give_back(std::size_t page)
    {
#ifdef __linux__
        std::uint8_t* p = chunk(static_cast<std::uint32_t>(page * PAGE_CHUNKS));
        if (madvise(p, PAGE, MADV_DONTNEED) == 0) {
            page_back[page] = 1;
            given_back += PAGE;
        }
#else
        (void)page;
#endif
    }

    bool pack(_Array& a, std::size_t s)
    {
        _PackedRow& row = a.packed[static_cast<std::size_t>(a.slot_row[s])];
        release(row);
        const JCOEF* c = a.slot(s);
        if (std::all_of(c, c + std::size_t(a.blocks) * BLOCK, [](JCOEF v) { return v == 0; })) return true;
        std::uint8_t* out = scratch.data();
        int dc = 0;
        for (JDIMENSION b = 0; b < a.blocks; ++b) out = _pack_block(c + std::size_t(b) * BLOCK, dc, out);
        const auto n = static_cast<std::size_t>(out - scratch.data());
        for (std::size_t at = 0; at < n; at += CHUNK) {
            std::uint32_t i = 0;
            if (!take_chunk(i)) return false;
            row.chunks.push_back(i);
            std::memcpy(chunk(i), scratch.data() + at, std::min(CHUNK, n - at));
        }
        row.size = n;
        return true;
    }

    void unpack(_Array& a, std::size_t s, JDIMENSION r)
    {
        JCOEF* c = a.slot(s);
        std::memset(c, 0, std::size_t(a.blocks) * BLOCK * sizeof(JCOEF));
        const _PackedRow& row = a.packed[r];
        if (row.size == 0) return;
        for (std::size_t k = 0; k < row.chunks.size(); ++k)
            std::memcpy(scratch.data() + k * CHUNK, chunk(row.chunks[k]), std::min(CHUNK, row.size - k * CHUNK));
        const std::uint8_t* in = scratch.data();
        int dc = 0;
        for (JDIMENSION b = 0; b < a.blocks; ++b) in = _unpack_block(in, dc, c + std::size_t(b) * BLOCK);
    }

    // All coefficients are in: packs what the windows still hold, then checks
    // that the rows coming out, output_row_bytes each, and the packed rows not
    // yet out stay within the budget all the way down.
    bool begin_output()
    {
        output = true;
        for (auto& a : arrays)
            for (std::size_t s = 0; s < a->slot_row.size(); ++s)
                if (a->dirty[s]) {
                    if (!pack(*a, s)) return false;
                    a->dirty[s] = 0;
                }
        for (std::size_t page = 0; page < page_free.size(); ++page)
            if (page_free[page] == PAGE_CHUNKS && !page_back[page]) give_back(page);
        const JDIMENSION imcu_rows = info->total_iMCU_rows;
        const std::size_t imcu_height = std::size_t(info->max_v_samp_factor) * DCTSIZE;
        // Packed bytes of each array from each iMCU row down.
        std::vector<std::size_t> below(std::size_t(imcu_rows) + 1, 0);
        for (const auto& a : arrays) {
            const JDIMENSION per = std::max<JDIMENSION>(1, a->rows / std::max<JDIMENSION>(1, imcu_rows));
            for (JDIMENSION r = 0; r < a->rows; ++r)
                below[std::min<std::size_t>(r / per, imcu_rows)] += a->packed[r].chunks.size() * CHUNK;
        }
        for (std::size_t i = imcu_rows; i-- > 0;) below[i] += below[i + 1];
        const std::size_t fixed = windows + scratch.size();
        for (std::size_t i = 0; i <= imcu_rows; ++i) {
            // Rows out down to iMCU row i, while the packed rows from two iMCU
            // rows above it are still kept for smoothing.
            const std::size_t out_rows = std::min<std::size_t>(i * imcu_height, info->output_height);
            const std::size_t kept = below[i >= 2 ? i - 2 : 0];
            const std::size_t at = out_rows * output_row_bytes + kept + fixed;
            if (at > budget) return false;
        }
        return true;
    }

    [[noreturn]] void fail(int code)
    {
        info->err->msg_code = code;
        (*info->err->error_exit)(reinterpret_cast<j_common_ptr>(info));
        std::abort();  // the error exit never returns
    }
};

namespace {

PackedCoefficients::Store& _store(j_common_ptr info)
{
    return *static_cast<PackedCoefficients::Store*>(info->client_data);
}

jvirt_barray_ptr _request(j_common_ptr info, int, boolean, JDIMENSION blocks, JDIMENSION rows, JDIMENSION max_access)
{
    PackedCoefficients::Store& store = _store(info);
    auto a = std::make_unique<_Array>();
    a->blocks = blocks;
    a->rows = rows;
    a->max_access = std::min(max_access, rows);
    a->packed.resize(rows);
    a->window.resize(std::size_t(a->max_access) * blocks * BLOCK);
    a->slot_row.assign(a->max_access, -1);
    a->dirty.assign(a->max_access, 0);
    a->pointers.resize(a->max_access);
    store.windows += a->window.size() * sizeof(JCOEF);
    store.scratch.resize(std::max(store.scratch.size(), std::size_t(blocks) * MAX_PACKED_BLOCK + CHUNK));
    auto* handle = reinterpret_cast<jvirt_barray_ptr>(a.get());
    store.arrays.push_back(std::move(a));
    return handle;
}

void _realize(j_common_ptr info)
{
    PackedCoefficients::Store& store = _store(info);
    // The library's own arrays of samples, if any, are still its to realize.
    store.library_realize(info);
    if (!store.note_bytes()) {
        store.over = true;
        store.fail(JERR_OUT_OF_MEMORY);
    }
}

JBLOCKARRAY _access(j_common_ptr info, jvirt_barray_ptr handle, JDIMENSION start, JDIMENSION count, boolean writable)
{
    PackedCoefficients::Store& store = _store(info);
    _Array& a = *reinterpret_cast<_Array*>(handle);
    if (count == 0 || count > a.max_access || start > a.rows || count > a.rows - start) store.fail(JERR_BAD_VIRTUAL_ACCESS);
    // A read gets every row up to the window's height: the library's smoothing
    // looks one iMCU row beyond what it asks for in its second row.
    const long first = start;
    const long end = writable ? first + long(count) : std::min(long(a.rows), first + long(a.max_access));
    if (!writable && !store.output && !store.begin_output()) {
        store.over = true;
        store.fail(JERR_OUT_OF_MEMORY);
    }
    for (std::size_t s = 0; s < a.slot_row.size(); ++s) {
        if (a.slot_row[s] < 0 || (a.slot_row[s] >= first && a.slot_row[s] < end)) continue;
        if (a.dirty[s] && !store.pack(a, s)) {
            store.over = true;
            store.fail(JERR_OUT_OF_MEMORY);
        }
        a.slot_row[s] = -1;
        a.dirty[s] = 0;
    }
    // Rows come out top down once: those above the window are not read again.
    if (store.output)
        for (; a.released < start; ++a.released) store.release(a.packed[a.released]);
    for (long r = first; r < end; ++r) {
        std::size_t s = 0;
        while (s < a.slot_row.size() && a.slot_row[s] != r) ++s;
        if (s == a.slot_row.size()) {
            s = 0;
            while (a.slot_row[s] >= 0) ++s;
            store.unpack(a, s, static_cast<JDIMENSION>(r));
            a.slot_row[s] = r;
        }
        if (writable) a.dirty[s] = 1;
        a.pointers[static_cast<std::size_t>(r - first)] = reinterpret_cast<JBLOCKROW>(a.slot(s));
    }
    return a.pointers.data();
}

}  // namespace

PackedCoefficients::PackedCoefficients(j_decompress_ptr info, std::size_t budget, std::size_t output_row_bytes)
    : store_(std::make_unique<Store>())
{
    store_->info = info;
    store_->budget = budget;
    store_->output_row_bytes = output_row_bytes;
    store_->library_realize = info->mem->realize_virt_arrays;
    info->client_data = store_.get();
    info->mem->request_virt_barray = _request;
    info->mem->realize_virt_arrays = _realize;
    info->mem->access_virt_barray = _access;
}

PackedCoefficients::~PackedCoefficients() = default;

bool PackedCoefficients::over_budget() const { return store_->over; }

}  // namespace lumeva
