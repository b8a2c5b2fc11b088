// Resizing 32-bit pictures by box averaging. The boxes are those of the pixel
// library's 24-bit resize; the colours are weighted by alpha because a plain
// average would pull the black of transparent pixels into every edge.
#include "internal.h"

#include <stdint.h>

using namespace picbase;

DIB DIB_CreateScaled(DIB src, int width, int height) {
    if (!src || DIB_Bits(src) != 32) return nullptr;
    DIB dst = DIB_Create(32, width, height);
    if (!dst) return nullptr;
    const long long sw = DIB_Width(src), sh = DIB_Height(src);
    for (int y = 0; y < height; y++) {
        int y0 = (int)(y * sh / height), y1 = (int)((y + 1) * sh / height);
        if (y1 == y0) y1 = y0 + 1;
        uint8_t *d = PixelAt(dst, 0, y);
        for (int x = 0; x < width; x++, d += 4) {
            int x0 = (int)(x * sw / width), x1 = (int)((x + 1) * sw / width);
            if (x1 == x0) x1 = x0 + 1;
            uint64_t alpha = 0, colour[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; sy++) {
                const uint8_t *s = PixelAt(src, x0, sy);
                for (int sx = x0; sx < x1; sx++, s += 4) {
                    alpha += s[3];
                    for (int c = 0; c < 3; c++) colour[c] += (uint64_t)s[c] * s[3];
                }
            }
            uint64_t count = (uint64_t)(x1 - x0) * (y1 - y0);
            d[3] = (uint8_t)(alpha / count);
            for (int c = 0; c < 3; c++) d[c] = alpha ? (uint8_t)(colour[c] / alpha) : 0;
        }
    }
    return dst;
}
