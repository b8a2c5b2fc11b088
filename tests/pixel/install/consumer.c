/* A C program of a blitcore user, built against an installed copy: fills a
 * 24-bit surface, draws a 32-bit picture with alpha over it, and checks the
 * pixels. Prints "blitcore ok" and exits 0 when they are right. */
#include <blitcore.h>

#include <stdio.h>
#include <string.h>

static int Expect(const uint8_t *p, int b, int g, int r, const char *what) {
    if (p[0] == b && p[1] == g && p[2] == r) return 1;
    printf("%s: %d,%d,%d, not %d,%d,%d\n", what, p[0], p[1], p[2], b, g, r);
    return 0;
}

int main(void) {
    uint8_t dstPixels[4 * 3 * 4];
    uint8_t srcPixels[2 * 4 * 2] = {
        /* row 0: opaque blue-green-red (10, 20, 30), then fully transparent */
        10, 20, 30, 255, 99, 99, 99, 0,
        /* row 1: transparent, then opaque (40, 50, 60) */
        99, 99, 99, 0, 40, 50, 60, 255,
    };
    BmpInfo dst, src;
    BlitRect all, clip;
    BlitPoint at = {1, 1};
    int ok = 1;

    BmpInfo_InitGlobal();
    BmpInfo_Init(&dst);
    dst.width = 4, dst.height = 4, dst.bitsPerPixel = 24, dst.pitch = 12, dst.pixels = dstPixels;
    BmpInfo_Init(&src);
    src.width = 2, src.height = 2, src.bitsPerPixel = 32, src.pitch = 8, src.pixels = srcPixels;
    memset(dstPixels, 0, sizeof dstPixels);

    BURT_Set(&all, 0, 0, 4, 4);
    clip = all;
    /* 0x00BBGGRR: blue 0x20, green 0x40, red 0x80 */
    if (BmpInfo24_FillRect(&dst, &clip, &all, 0x00204080) != 4) {
        printf("fill: not 4 rows\n");
        ok = 0;
    }
    clip = all;
    if (!BmpInfo24_BltBmpInfoA24(&dst, &clip, &at, &src, NULL)) {
        printf("alpha blit: nothing drawn\n");
        ok = 0;
    }
    ok &= Expect(dstPixels + 0 * 12 + 0 * 3, 0x20, 0x40, 0x80, "(0,0) keeps the fill");
    ok &= Expect(dstPixels + 1 * 12 + 1 * 3, 10, 20, 30, "(1,1) takes the opaque pixel");
    ok &= Expect(dstPixels + 1 * 12 + 2 * 3, 0x20, 0x40, 0x80, "(2,1) under a transparent pixel");
    ok &= Expect(dstPixels + 2 * 12 + 2 * 3, 40, 50, 60, "(2,2) takes the opaque pixel");
    ok &= Expect(dstPixels + 3 * 12 + 3 * 3, 0x20, 0x40, 0x80, "(3,3) outside the picture");
    if (!ok) return 1;
    printf("blitcore ok\n");
    return 0;
}
