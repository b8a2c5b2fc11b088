// Blend modes of a 32-bit alpha source over a 24-bit destination, and the
// loop they share with the plain alpha blit (mode 0, F(d, s) = s).
//
// Per pixel: e = ⌊opacity·a/255⌋; e = 0 keeps the pixel, e = 255 writes
// F(d, s), anything else ⌊F·e/255⌋ + ⌊d·(255 − e)/255⌋ per channel. The fast
// kernels blend whole rows; since ⌊F·255/255⌋ + ⌊d·0/255⌋ = F and
// ⌊F·0/255⌋ + ⌊d·255/255⌋ = d, they need no special cases for 0 and 255.
#include "internal.h"

#include <cstring>

using namespace blit;

namespace {

// F(d, s) as table look-ups.
template <int op>
int ChannelF(int d, int s) {
    // The op is a template constant, so each instantiation keeps one formula. Both factors handed
    // to Mul stay within 0..255 in every case, and a case that can leave that range afterwards
    // goes through Clamp.
    switch (op) {
        case kOpNormal: return s;
        case kOpAdd: return Clamp(d + s);
        case kOpSub: return Clamp(d - s);
        case kOpMul: return Mul(d, s);
        case kOpScreen: return 255 - Mul(255 - d, 255 - s);
        // The test on d keeps the doubled factor at 254 or less. For d = 100, s = 200 the lower
        // branch gives 200·200/255 = 156; for d = 200, s = 100 the upper gives 255 − 110·155/255 =
        // 255 − 66 = 189.
        case kOpOverlay: return d < 128 ? Mul(2 * d, s) : 255 - Mul(2 * (255 - d), 255 - s);
        // Overlay with d and s exchanged: here the source picks the branch and is the one doubled.
        case kOpHardlight: return s < 128 ? Mul(d, 2 * s) : 255 - Mul(255 - d, 2 * (255 - s));
        // The product is doubled after truncation, because without a branch on d a factor 2d could
        // reach 510. For d = 100, s = 50 the step is 2·19 = 38, where ⌊2·100·50/255⌋ would be 39.
        case kOpColordodge: return Clamp(d + 2 * Mul(d, s));
        // The upper branch weighs with 2(255 - d), which falls from 254 at d = 128
        // to 0 at d = 255, the doubled factor of Overlay's upper branch.
        case kOpColorburn: return d < 128 ? Clamp(d + Mul(2 * d, s)) : Clamp(d + 255 - Mul(2 * (255 - d), s));
        case kOpDarken: return d < s ? d : s;
        case kOpLighten: return d > s ? d : s;
        // kOpDifference has no case of its own and lands here, as would an op added without one.
        default: return Abs(d - s);
    }
}

template <int op>
void ReferenceBlend(BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int opacity) {
    ForEachPixel(dst, src, a, [&](uint8_t *d, const uint8_t *s) {
        // Opacity 128 with source alpha 128 gives e = ⌊16384/255⌋ = 64.
        const int e = Mul(opacity, s[3]);
        if (e == 0) return;
        for (int c = 0; c < 3; ++c) {
            const int f = ChannelF<op>(d[c], s[c]);
            // The two products truncate separately, so mixing equal values can lose one: F = d =
            // 100 at e = 128 gives 50 + 49 = 99.
            d[c] = e == 255 ? static_cast<uint8_t>(f) : static_cast<uint8_t>(Mul(f, e) + Mul(d[c], 255 - e));
        }
    });
}

// Turns the run-time op into a template instance. A new op needs a case here and in ChannelF,
// otherwise it draws as difference.
void ReferenceBlend(BlendOp op, BmpInfo *dst, const BmpInfo *src, const BlitArea &a, int opacity) {
    switch (op) {
        case kOpNormal: return ReferenceBlend<kOpNormal>(dst, src, a, opacity);
        case kOpAdd: return ReferenceBlend<kOpAdd>(dst, src, a, opacity);
        case kOpSub: return ReferenceBlend<kOpSub>(dst, src, a, opacity);
        case kOpMul: return ReferenceBlend<kOpMul>(dst, src, a, opacity);
        case kOpScreen: return ReferenceBlend<kOpScreen>(dst, src, a, opacity);
        case kOpOverlay: return ReferenceBlend<kOpOverlay>(dst, src, a, opacity);
        case kOpHardlight: return ReferenceBlend<kOpHardlight>(dst, src, a, opacity);
        case kOpColordodge: return ReferenceBlend<kOpColordodge>(dst, src, a, opacity);
        case kOpColorburn: return ReferenceBlend<kOpColorburn>(dst, src, a, opacity);
        case kOpDarken: return ReferenceBlend<kOpDarken>(dst, src, a, opacity);
        case kOpLighten: return ReferenceBlend<kOpLighten>(dst, src, a, opacity);
        default: return ReferenceBlend<kOpDifference>(dst, src, a, opacity);
    }
}

// Rows in the walk's order when the surfaces are apart (else from the top);
// while a surface falls, a chunk at a time, with the same chunk of its next
// row asked for ahead.
void FastBlend(const Kernels &k, BlendOp op, BmpInfo *dst, const BmpInfo *src, const BlitArea &a,
               int opacity) {
    const RowWalk walk = Disjoint(dst, src) ? WalkRows(0, a.h, {{dst, 6}, {src, 4}}) : RowWalk{0, a.h, false};
    const size_t width = static_cast<size_t>(a.w), chunk = kStreamChunk / 3;
    const bool falls = walk.Falls(dst) || walk.Falls(src);
    for (int r = 0; r < walk.Count(); ++r) {
        const int i = walk.At(r), ni = walk.Next(i);
        uint8_t *d = Pixel(dst, a.dx, a.dy + i);
        const uint8_t *s = Pixel(src, a.sx, a.sy + i);
        if (!falls) {
            k.blendA24[op](d, s, opacity, width);
            continue;
        }
        const uint8_t *nd = walk.IfFalls(dst, Pixel(dst, a.dx, a.dy + ni)),
                      *ns = walk.IfFalls(src, Pixel(src, a.sx, a.sy + ni));
        for (size_t j = 0; j < width; j += chunk) {
            const size_t n = width - j < chunk ? width - j : chunk;
            Ahead({nd}, 3 * j, 3 * n);
            Ahead({ns}, 4 * j, 4 * n);
            k.blendA24[op](d + 3 * j, s + 4 * j, opacity, n);
        }
    }
}

}  // namespace

namespace blit {

int BlendA24(BlendOp op, BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt, const BmpInfo *src,
             const BlitRect *srcRect, int opacity) {
    BlitArea a;
    if (!BlitFrame(dst, dstClip, dstAt, src, srcRect, &a)) return 0;
    // An accepted but empty area still counts as success; 0 is kept for a rejected frame.
    if (a.w <= 0 || a.h <= 0) return 1;
    // Both paths use opacity as a Mul factor, and limiting it keeps e and 255 − e within 0..255.
    // An opacity of 300 acts as 255, and −5 as 0, which leaves the pixels as they are.
    opacity = ClampInt(opacity, 0, 255);
    if (const Kernels *k = FastKernels())
        FastBlend(*k, op, dst, src, a, opacity);
    else
        ReferenceBlend(op, dst, src, a, opacity);
    return 1;
}

}  // namespace blit

// Opacity is passed on as given, since BlendA24 limits it.
#define BLEND_EXPORT(name, op)                                                                      \
    BLITCORE_API int BLITCORE_CALL name(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,          \
                                        const BmpInfo *src, const BlitRect *srcRect, int opacity) { \
        return BlendA24(op, dst, dstClip, dstAt, src, srcRect, opacity);                            \
    }

extern "C" {

// Soft light is bound to kOpHardlight, so a change to that formula alters both exports.
BLEND_EXPORT(BmpInfo24_MulBmpInfoA24_Alpha, kOpMul)
BLEND_EXPORT(BmpInfo24_ScreenBmpInfoA24_Alpha, kOpScreen)
BLEND_EXPORT(BmpInfo24_OverlayBmpInfoA24_Alpha, kOpOverlay)
BLEND_EXPORT(BmpInfo24_SoftlightBmpInfoA24_Alpha, kOpHardlight)
BLEND_EXPORT(BmpInfo24_HardlightBmpInfoA24_Alpha, kOpHardlight)
BLEND_EXPORT(BmpInfo24_ColordodgeBmpInfoA24_Alpha, kOpColordodge)
BLEND_EXPORT(BmpInfo24_ColorburnBmpInfoA24_Alpha, kOpColorburn)
BLEND_EXPORT(BmpInfo24_DarkenBmpInfoA24_Alpha, kOpDarken)
BLEND_EXPORT(BmpInfo24_LightenBmpInfoA24_Alpha, kOpLighten)
BLEND_EXPORT(BmpInfo24_DifferenceBmpInfoA24_Alpha, kOpDifference)
BLEND_EXPORT(BmpInfo24_AddBmpInfoA24_Alpha, kOpAdd)
BLEND_EXPORT(BmpInfo24_SubBmpInfoA24_Alpha, kOpSub)

BLITCORE_API void BLITCORE_CALL BmpInfo24_EffectBmpInfoA24(BmpInfo *dst, BlitRect *dstClip, BlitPoint *dstAt,
                                                           const BmpInfo *src, const BlitRect *srcRect,
                                                           int opacity, unsigned mode) {
    using Blit =
        int(BLITCORE_CALL *)(BmpInfo *, BlitRect *, BlitPoint *, const BmpInfo *, const BlitRect *, int);
    // The position is the mode number, so the null entries at 1 and 12 to 16 must stay to hold add
    // at 17 and subtract at 18.
    static const Blit kByMode[19] = {
        BmpInfo24_BltBmpInfoA24_Alpha,
        nullptr,
        BmpInfo24_MulBmpInfoA24_Alpha,
        BmpInfo24_ScreenBmpInfoA24_Alpha,
        BmpInfo24_OverlayBmpInfoA24_Alpha,
        BmpInfo24_SoftlightBmpInfoA24_Alpha,
        BmpInfo24_HardlightBmpInfoA24_Alpha,
        BmpInfo24_ColordodgeBmpInfoA24_Alpha,
        BmpInfo24_ColorburnBmpInfoA24_Alpha,
        BmpInfo24_DarkenBmpInfoA24_Alpha,
        BmpInfo24_LightenBmpInfoA24_Alpha,
        BmpInfo24_DifferenceBmpInfoA24_Alpha,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        BmpInfo24_AddBmpInfoA24_Alpha,
        BmpInfo24_SubBmpInfoA24_Alpha,
    };
    // The range test has to come before the look-up. A negative mode arrives as a large unsigned
    // value and fails it. The blit's result is dropped, so callers can't tell a rejected clip from
    // a drawn one.
    if (mode < 19 && kByMode[mode]) kByMode[mode](dst, dstClip, dstAt, src, srcRect, opacity);
}

}  // extern "C"
