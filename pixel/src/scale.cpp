// Resampling of 24-bit surfaces: a box-average resize, 2x doubling and 1/2
// halving by 2 x 2 averaging. The doubling and halving areas are clipped to
// both surfaces: pixels whose source lies outside the source, or whose
// destination lies outside the destination, are skipped, so a call never
// reads or writes outside its surfaces. Areas that fit are drawn in full.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

inline int FloorDiv2(int v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }
inline int Max3(int a, int b, int c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }
inline int Min3(int a, int b, int c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }

// Doubles the source area of w x h pixels at (sx, sy) to (dx, dy).
void Double(BmpInfo *dst, int dx, int dy, const BmpInfo *src, int sx, int sy, int w, int h) {
    // destination offsets k of the doubled area whose source and target exist
    const int kx0 = Max3(0, -dx, -2 * sx), kx1 = Min3(2 * w, dst->width - dx, 2 * (src->width - sx));
    const int ky0 = Max3(0, -dy, -2 * sy), ky1 = Min3(2 * h, dst->height - dy, 2 * (src->height - sy));
    const Kernels *k = FastKernels();
    if (k && kx0 < kx1 && Disjoint(dst, src)) {
        // a row of source pixels doubled by the kernel, with a half pixel
        // pair at either end, and copied to the second row of its pair
        const size_t bytes = 3 * static_cast<size_t>(kx1 - kx0);
        for (int ky = ky0; ky < ky1; ++ky) {
            uint8_t *d = Pixel(dst, dx + kx0, dy + ky);
            if (ky > ky0 && (ky & 1)) {
                std::memcpy(d, Pixel(dst, dx + kx0, dy + ky - 1), bytes);
                continue;
            }
            const uint8_t *s = Pixel(src, sx + kx0 / 2, sy + ky / 2);
            int kx = kx0;
            if (kx & 1) {
                std::memcpy(d, s, 3);
                d += 3;
                s += 3;
                ++kx;
            }
            const int pairs = (kx1 - kx) / 2;
            k->double24(d, s, static_cast<size_t>(pairs));
            if (kx + 2 * pairs < kx1) std::memcpy(d + 6 * pairs, s + 3 * pairs, 3);
        }
        return;
    }
    for (int ky = ky0; ky < ky1; ++ky) {
        uint8_t *d = Pixel(dst, dx + kx0, dy + ky);
        for (int kx = kx0; kx < kx1; ++kx, d += 3) std::memcpy(d, Pixel(src, sx + kx / 2, sy + ky / 2), 3);
    }
}

// Rows jy0 .. jy1 - 1 of the halving of n pixels a row to (dx, dy + jy) from
// (sx, sy + 2jy), in the walk's order, a chunk of each row at a time: the
// next pair of source rows is asked for ahead, and the destination's next
// row when it falls.
void FastHalve(const Kernels &k, BmpInfo *dst, int dx, int dy, const BmpInfo *src, int sx, int sy, int n,
               int jy0, int jy1) {
    const RowWalk walk = WalkRows(jy0, jy1, {{dst, 3}, {src, 12}});
    // 6k + 3 pixels: the kernels step six pixels at a time while nine
    // remain, so each chunk leaves them three pixels for their byte loop
    const size_t chunk = kStreamChunk / 3 - 1;
    for (int r = 0; r < walk.Count(); ++r) {
        const int jy = walk.At(r), ny = walk.Next(jy);
        uint8_t *d = Pixel(dst, dx, dy + jy);
        const uint8_t *top = Pixel(src, sx, sy + 2 * jy), *bottom = Pixel(src, sx, sy + 2 * jy + 1);
        const uint8_t *nd = walk.IfFalls(dst, Pixel(dst, dx, dy + ny));
        const uint8_t *nt = Pixel(src, sx, sy + 2 * ny), *nb = Pixel(src, sx, sy + 2 * ny + 1);
        for (size_t j = 0; j < static_cast<size_t>(n); j += chunk) {
            const size_t m = n - j < chunk ? n - j : chunk;
            Ahead({nd}, 3 * j, 3 * m);
            Ahead({nt, nb}, 6 * j, 6 * m);
            k.halve24(d + 3 * j, top + 6 * j, bottom + 6 * j, m);
        }
    }
}

// Writes w x h destination pixels at (dx, dy), each the mean of the 2 x 2
// source block at (sx + 2j, sy + 2i).
void Halve(BmpInfo *dst, int dx, int dy, const BmpInfo *src, int sx, int sy, int w, int h) {
    const int jx0 = Max3(0, -dx, -FloorDiv2(sx)), jx1 = Min3(w, dst->width - dx, FloorDiv2(src->width - sx));
    const int jy0 = Max3(0, -dy, -FloorDiv2(sy)),
              jy1 = Min3(h, dst->height - dy, FloorDiv2(src->height - sy));
    const Kernels *k = FastKernels();
    if (k && jx0 < jx1 && Disjoint(dst, src))
        return FastHalve(*k, dst, dx + jx0, dy, src, sx + 2 * jx0, sy, jx1 - jx0, jy0, jy1);
    for (int jy = jy0; jy < jy1; ++jy) {
        uint8_t *d = Pixel(dst, dx + jx0, dy + jy);
        const uint8_t *top = Pixel(src, sx + 2 * jx0, sy + 2 * jy);
        const uint8_t *bottom = Pixel(src, sx + 2 * jx0, sy + 2 * jy + 1);
        for (int jx = jx0; jx < jx1; ++jx, d += 3, top += 6, bottom += 6)
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>((top[c] + top[c + 3] + bottom[c] + bottom[c + 3]) >> 2);
    }
}

// ⌊sum/count⌋ as ⌊sum·m/2^32⌋ with m = ⌊2^32/count⌋ + 1 (2^32 for a count
// of 1): the error is below sum/2^32 <= 255·count/2^32, less than 1/count
// while 255·count² < 2^32, so for counts up to 4104.
inline uint64_t Reciprocal(uint32_t count) {
    return count > 1 ? (uint64_t{1} << 32) / count + 1 : uint64_t{1} << 32;
}
inline uint8_t Divide(uint32_t sum, uint64_t m) { return static_cast<uint8_t>((sum * m) >> 32); }

constexpr int kMaxBox = 4104;      // pixels of a box the reciprocals divide exactly
constexpr int kMaxBoxRows = 257;   // rows whose column sums fit 16 bits
constexpr int kSpanPixels = 1024;  // source pixels of the column sums of a chunk
constexpr int kBandPixels = 4096;  // destination pixels of a band of chunks
constexpr int kBandChunks = 16;

// Destination pixel j of a chunk sums the columns from byte offset at[j] of
// the chunk's column sums, over the narrower of the two box widths a ratio
// gives, or the wider one when wide[j].
template <class Sum>
void BoxRow(uint8_t *d, const Sum *c, const int32_t *at, const uint8_t *wide, int n, int narrowWidth,
            uint64_t narrowM, uint64_t wideM) {
    if (narrowWidth == 1) {
        for (int j = 0; j < n; ++j, d += 3) {
            const Sum *p = c + at[j];
            uint32_t s0 = p[0], s1 = p[1], s2 = p[2];
            if (wide[j]) {
                s0 += p[3];
                s1 += p[4];
                s2 += p[5];
            }
            const uint64_t m = wide[j] ? wideM : narrowM;
            d[0] = Divide(s0, m);
            d[1] = Divide(s1, m);
            d[2] = Divide(s2, m);
        }
        return;
    }
    for (int j = 0; j < n; ++j, d += 3) {
        const Sum *p = c + at[j];
        uint32_t s0 = 0, s1 = 0, s2 = 0;
        for (int x = narrowWidth + wide[j]; x > 0; --x, p += 3) {
            s0 += p[0];
            s1 += p[1];
            s2 += p[2];
        }
        const uint64_t m = wide[j] ? wideM : narrowM;
        d[0] = Divide(s0, m);
        d[1] = Divide(s1, m);
        d[2] = Divide(s2, m);
    }
}

// Boxes of one source pixel and one row take the pixels themselves, by
// four-byte copies whose fourth byte the next pixel overwrites; a pixel from
// the last of the span's source pixels, and the last pixel, copy three.
void CopyBoxes(uint8_t *d, const uint8_t *s, const int32_t *at, int n, size_t spanBytes) {
    const int32_t whole = static_cast<int32_t>(spanBytes) - 3;
    int j = 0;
    for (; j + 1 < n; ++j) {
        if (at[j] < whole)
            std::memcpy(d + 3 * j, s + at[j], 4);
        else
            std::memcpy(d + 3 * j, s + at[j], 3);
    }
    std::memcpy(d + 3 * j, s + at[j], 3);
}

struct Chunk {
    int64_t x;      // first destination column
    int64_t first;  // first source column
    int begin, n;   // its boxes in the band's arrays
    size_t spanBytes;
};

// BltSize by bands of destination columns, row by row within a band: the
// boxes of each chunk of a band are found once by stepping x·sw/dw; for each
// destination row the source rows of a chunk's boxes are summed per byte
// (16-bit sums by the kernel, or the bytes of a single row) and each box's
// sum divided by its reciprocal. A row whose boxes span the rows of the row
// above is a copy of it. Returns false for boxes too large for the sums and
// reciprocals, and for surfaces that share memory.
bool FastSize(const Kernels &k, BmpInfo *dst, const BmpInfo *src) {
    const int64_t sw = src->width, sh = src->height, dw = dst->width, dh = dst->height;
    const int64_t boxCols = (sw + dw - 1) / dw, boxRows = (sh + dh - 1) / dh;
    if (boxRows > kMaxBoxRows || boxCols > kSpanPixels / 4 || boxCols * boxRows > kMaxBox ||
        !Disjoint(dst, src))
        return false;
    const int64_t whole = sw / dw, step = sw % dw;
    const int chunk = kSpanPixels / static_cast<int>(boxCols + 1);
    const int chunks = kBandPixels / chunk < kBandChunks ? kBandPixels / chunk : kBandChunks;
    // widths are ⌊sw/dw⌋ and one more, or 1 where the source is narrower
    const int narrowWidth = whole > 1 ? static_cast<int>(whole) : 1;
    int32_t at[kBandPixels];
    uint8_t wide[kBandPixels];
    Chunk band[kBandChunks];
    uint16_t sums[3 * kSpanPixels];
    for (int64_t xb = 0; xb < dw; xb += static_cast<int64_t>(chunk) * chunks) {
        int count = 0, j = 0;
        bool anyWide = false;
        for (int64_t xc = xb; xc < dw && count < chunks; xc += chunk, ++count) {
            Chunk &c = band[count];
            c.x = xc;
            c.first = xc * sw / dw;
            c.begin = j;
            c.n = static_cast<int>(dw - xc < chunk ? dw - xc : chunk);
            int64_t x0 = c.first, r = xc * sw % dw, end = c.first;
            for (int i = 0; i < c.n; ++i, ++j) {
                r += step;
                const int64_t x1 = x0 + whole + (r >= dw);
                if (r >= dw) r -= dw;
                const int64_t to = x1 == x0 ? x0 + 1 : x1;
                at[j] = static_cast<int32_t>(3 * (x0 - c.first));
                wide[j] = to - x0 > narrowWidth;
                anyWide = anyWide || wide[j];
                end = to;
                x0 = x1;
            }
            c.spanBytes = 3 * static_cast<size_t>(end - c.first);
        }
        const size_t bandBytes = 3 * static_cast<size_t>(j);
        int64_t lastY0 = -1, lastY1 = -1;
        for (int64_t y = 0; y < dh; ++y) {
            const int64_t y0 = y * sh / dh;
            int64_t y1 = (y + 1) * sh / dh;
            if (y1 == y0) y1 = y0 + 1;
            uint8_t *row = Pixel(dst, static_cast<int>(xb), static_cast<int>(y));
            if (y0 == lastY0 && y1 == lastY1) {
                std::memcpy(row, Pixel(dst, static_cast<int>(xb), static_cast<int>(y - 1)), bandBytes);
                continue;
            }
            lastY0 = y0;
            lastY1 = y1;
            const uint32_t rows = static_cast<uint32_t>(y1 - y0);
            const uint64_t narrowM = Reciprocal(static_cast<uint32_t>(narrowWidth) * rows);
            const uint64_t wideM = Reciprocal(static_cast<uint32_t>(narrowWidth + 1) * rows);
            for (int i = 0; i < count; ++i) {
                const Chunk &c = band[i];
                uint8_t *d = row + 3 * (c.x - xb);
                const uint8_t *s = Pixel(src, static_cast<int>(c.first), static_cast<int>(y0));
                if (rows == 1) {
                    if (narrowWidth == 1 && !anyWide)
                        CopyBoxes(d, s, at + c.begin, c.n, c.spanBytes);
                    else
                        BoxRow(d, s, at + c.begin, wide + c.begin, c.n, narrowWidth, narrowM, wideM);
                    continue;
                }
                std::memset(sums, 0, c.spanBytes * sizeof sums[0]);
                for (int64_t sy = y0; sy < y1; ++sy)
                    k.accumulate16(sums, Pixel(src, static_cast<int>(c.first), static_cast<int>(sy)),
                                   c.spanBytes);
                BoxRow(d, sums, at + c.begin, wide + c.begin, c.n, narrowWidth, narrowM, wideM);
            }
        }
    }
    return true;
}

}  // namespace

extern "C" {

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize(BmpInfo *dst, const BmpInfo *src) {
    const int64_t sw = src->width, sh = src->height, dw = dst->width, dh = dst->height;
    if (sw < 1 || sh < 1 || dw < 1 || dh < 1) return;
    const Kernels *k = FastKernels();
    // boxes of exactly 2 x 2 pixels are the halving's
    if (k && sw == 2 * dw && sh == 2 * dh && Disjoint(dst, src))
        return FastHalve(*k, dst, 0, 0, src, 0, 0, static_cast<int>(dw), 0, static_cast<int>(dh));
    if (k && FastSize(*k, dst, src)) return;
    for (int64_t y = 0; y < dh; ++y) {
        const int y0 = static_cast<int>(y * sh / dh);
        int y1 = static_cast<int>((y + 1) * sh / dh);
        if (y1 == y0) y1 = y0 + 1;
        uint8_t *d = Pixel(dst, 0, static_cast<int>(y));
        for (int64_t x = 0; x < dw; ++x, d += 3) {
            const int x0 = static_cast<int>(x * sw / dw);
            int x1 = static_cast<int>((x + 1) * sw / dw);
            if (x1 == x0) x1 = x0 + 1;
            uint32_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t *s = Pixel(src, x0, sy);
                for (int sx = x0; sx < x1; ++sx, s += 3)
                    for (int c = 0; c < 3; ++c) sum[c] += s[c];
            }
            const uint32_t count = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
            for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] / count);
        }
    }
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2(BmpInfo *dst, const BmpInfo *src) {
    Double(dst, 0, 0, src, 0, 0, src->width, src->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize2Ex(BmpInfo *dst, const BlitPoint *dstAt, const BmpInfo *src,
                                                     const BlitPoint *srcAt) {
    Double(dst, dstAt->x, dstAt->y, src, srcAt->x, srcAt->y, src->width, src->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2(BmpInfo *dst, const BmpInfo *src) {
    Halve(dst, 0, 0, src, 0, 0, dst->width, dst->height);
}

BLITCORE_API void BLITCORE_CALL BmpInfo24_BltSize1_2Ex(BmpInfo *dst, const BlitPoint *dstAt,
                                                       const BmpInfo *src, const BlitPoint *srcAt) {
    Halve(dst, dstAt->x, dstAt->y, src, srcAt->x, srcAt->y, dst->width, dst->height);
}

}  // extern "C"
