#include "export/sprite_image.h"

#include <stdint.h>
#include <string.h>

#include <vector>

namespace {

// Row y counted from the top of the picture (DIBs store rows bottom-up).
uint8_t *Row(DIB picture, int y) {
    return DIB_Pixels(picture) + static_cast<size_t>(DIB_Height(picture) - 1 - y) * DIB_Pitch(picture);
}

// How a target pixel of one axis covers the source pixels: in a grid of
// source x target units, source pixel s spans [s * target, (s + 1) * target)
// and target pixel t spans [t * source, (t + 1) * source), so every overlap
// is a whole number and the weights of one target pixel add up to `source`.
struct Span {
    int first;                 // first source pixel covered
    std::vector<int> weights;  // overlap with first, first + 1, ...
};

std::vector<Span> Spans(int source, int target) {
    std::vector<Span> spans(static_cast<size_t>(target));
    for (int t = 0; t < target; t++) {
        const long long lo = static_cast<long long>(t) * source, hi = lo + source;
        Span &span = spans[static_cast<size_t>(t)];
        span.first = static_cast<int>(lo / target);
        for (int s = span.first; s < source && static_cast<long long>(s) * target < hi; s++) {
            long long from = static_cast<long long>(s) * target, to = from + target;
            if (from < lo) from = lo;
            if (to > hi) to = hi;
            span.weights.push_back(static_cast<int>(to - from));
        }
    }
    return spans;
}

}  // namespace

DIB Sprite_Scale(DIB picture, int width, int height) {
    if (!picture || DIB_Bits(picture) != 32) return nullptr;
    const int sw = DIB_Width(picture), sh = DIB_Height(picture);
    if (width < 1 || height < 1 || width > sw || height > sh) return nullptr;
    DIB out = DIB_Create(32, width, height);
    if (!out) return nullptr;
    const std::vector<Span> xs = Spans(sw, width), ys = Spans(sh, height);
    const uint64_t total = static_cast<uint64_t>(sw) * sh;  // the weights of one target pixel
    for (int y = 0; y < height; y++) {
        const Span &sy = ys[static_cast<size_t>(y)];
        uint8_t *d = Row(out, y);
        for (int x = 0; x < width; x++, d += 4) {
            const Span &sx = xs[static_cast<size_t>(x)];
            uint64_t alpha = 0, colour[3] = {0, 0, 0};
            for (size_t j = 0; j < sy.weights.size(); j++) {
                const uint8_t *s = Row(picture, sy.first + static_cast<int>(j)) + 4 * sx.first;
                for (size_t i = 0; i < sx.weights.size(); i++, s += 4) {
                    const uint64_t wa = static_cast<uint64_t>(sy.weights[j]) * sx.weights[i] * s[3];
                    alpha += wa;
                    for (int c = 0; c < 3; c++) colour[c] += wa * s[c];
                }
            }
            const uint64_t a = (2 * alpha + total) / (2 * total);
            if (a == 0) {
                memset(d, 0, 4);
                continue;
            }
            for (int c = 0; c < 3; c++) d[c] = static_cast<uint8_t>((2 * colour[c] + alpha) / (2 * alpha));
            d[3] = static_cast<uint8_t>(a);
        }
    }
    return out;
}

int Sprite_DrawnBox(DIB picture, SpriteBox *box) {
    const int w = DIB_Width(picture), h = DIB_Height(picture);
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; y++) {
        const uint8_t *p = Row(picture, y);
        for (int x = 0; x < w; x++)
            if (p[4 * x + 3]) {
                if (x < left) left = x;
                if (x > right) right = x;
                if (y < top) top = y;
                bottom = y;
            }
    }
    if (right < 0) {
        *box = {0, 0, 1, 1};
        return 0;
    }
    *box = {left, top, right - left + 1, bottom - top + 1};
    return 1;
}

SpriteBox SpriteBox_Union(const SpriteBox &a, const SpriteBox &b) {
    if (a.w <= 0 || a.h <= 0) return b;
    if (b.w <= 0 || b.h <= 0) return a;
    const int left = a.x < b.x ? a.x : b.x, top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    const int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return {left, top, right - left, bottom - top};
}

DIB Sprite_Crop(DIB picture, const SpriteBox &box) {
    if (!picture || DIB_Bits(picture) != 32 || box.x < 0 || box.y < 0 || box.w < 1 || box.h < 1 ||
        box.x + box.w > DIB_Width(picture) || box.y + box.h > DIB_Height(picture))
        return nullptr;
    DIB out = DIB_Create(32, box.w, box.h);
    if (!out) return nullptr;
    for (int y = 0; y < box.h; y++) memcpy(Row(out, y), Row(picture, box.y + y) + 4 * box.x, 4 * box.w);
    return out;
}
