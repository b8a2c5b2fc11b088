// Packed bitmaps: one heap block holding a BITMAPINFOHEADER, the palette
// entries it counts and the pixel rows, bottom-up and padded to 4 bytes, so
// that the block can be handed to the platform's DIB functions as it is.
#include "internal.h"

#include <stdlib.h>
#include <string.h>

namespace picbase {

// Creates, copies, measures and addresses packed bitmaps. Sizes and pixel addresses are worked out
// from the header on each call, so a changed width, depth or palette count moves everything after
// it. The sign of the height gives the row order: negative means top-down, and DIB_Height returns
// the magnitude. Blocks come from malloc or calloc, and DIB_Delete_ gives them back with free.
static size_t PaletteBytes(const DibHeader *h) { return static_cast<size_t>(h->clrUsed) * 4; }

static size_t PixelBytes(const DibHeader *h) {
    int rows = h->height < 0 ? -h->height : h->height;
    return static_cast<size_t>(RowPitch(h->bitCount, h->width)) * rows;
}

uint8_t *PixelAt(DIB dib, int x, int y) {
    const DibHeader *h = Header(dib);
    // y counts from the top: in a bottom-up picture 10 rows high, y = 0 is stored row 9.
    int stored = h->height > 0 ? h->height - 1 - y : y;
    return DIB_Pixels(dib) + static_cast<size_t>(DIB_Pitch(dib)) * stored +
           static_cast<size_t>(x) * (h->bitCount / 8);
}

DIB NewDib(int bits, int width, int height, bool zeroed) {
    if (bits != 16 && bits != 24 && bits != 32) return nullptr;
    // Sides are bounded so that the row and block sizes stay far inside int.
    if (width < 1 || height < 1 || width > 65536 || height > 65536) return nullptr;
    int pitch = RowPitch(bits, width);
    // Multiplied in 64 bits, since a pitch of 262144 times 65536 rows is 2^34, beyond int.
    unsigned long long image = static_cast<unsigned long long>(pitch) * height;
    // At 32 bits and the full width of 65536, 4096 rows just reach this limit and still pass.
    if (image > 0x40000000ull) return nullptr;
    size_t bytes = sizeof(DibHeader) + static_cast<size_t>(image);
    DIB dib = static_cast<DIB>(zeroed ? calloc(1, bytes) : malloc(bytes));
    if (!dib) return nullptr;
    DibHeader *h = Header(dib);
    // malloc leaves the header undefined; clrUsed must be 0 here because no room is reserved for a
    // palette.
    memset(h, 0, sizeof(DibHeader));
    h->size = sizeof(DibHeader);
    h->width = width;
    h->height = height;
    h->planes = 1;
    h->bitCount = static_cast<uint16_t>(bits);
    h->compression = 0;
    h->sizeImage = static_cast<uint32_t>(image);
    h->xPelsPerMeter = h->yPelsPerMeter = 2835;  // 72 dots per inch
    return dib;
}

}  // namespace picbase

using namespace picbase;

void DIB_InitGlobal(void) {
    BmpInfo_InitGlobal();
    Codec_InitGlobal();
}

DIB DIB_Create(int bits, int width, int height) { return NewDib(bits, width, height, true); }

DIB DIB_MakeCopy(DIB dib) {
    if (!dib) return nullptr;
    const DibHeader *h = Header(dib);
    size_t size = h->size + PaletteBytes(h) + PixelBytes(h);
    DIB copy = static_cast<DIB>(malloc(size));
    if (copy) memcpy(copy, dib, size);
    return copy;
}

void DIB_Delete_(DIB dib) { free(dib); }

size_t DIB_Bytes(DIB dib) {
    if (!dib) return 0;
    const DibHeader *h = Header(dib);
    return h->size + PaletteBytes(h) + PixelBytes(h);
}

int DIB_Width(DIB dib) { return dib ? Header(dib)->width : 0; }

int DIB_Height(DIB dib) {
    if (!dib) return 0;
    int h = Header(dib)->height;
    return h < 0 ? -h : h;
}

int DIB_Bits(DIB dib) { return dib ? Header(dib)->bitCount : 0; }

uint8_t *DIB_Pixels(DIB dib) {
    if (!dib) return nullptr;
    const DibHeader *h = Header(dib);
    return dib + h->size + PaletteBytes(h);
}

int DIB_Pitch(DIB dib) { return dib ? RowPitch(Header(dib)->bitCount, Header(dib)->width) : 0; }

// Palette and pixels point into the picture's block, so info must not outlive it. With a null
// picture info is still initialised, though the result is null.
BmpInfo *DIB_GetBmpInfo(DIB dib, BmpInfo *info) {
    if (!info) return nullptr;
    BmpInfo_Init(info);
    if (!dib) return nullptr;
    const DibHeader *h = Header(dib);
    info->width = h->width;
    info->height = DIB_Height(dib);
    info->bitsPerPixel = h->bitCount;
    info->pitch = DIB_Pitch(dib);
    info->flags = h->height > 0 ? BMPINFO_BOTTOMUP : 0;
    info->palette = h->clrUsed ? dib + h->size : nullptr;
    info->pixels = DIB_Pixels(dib);
    return info;
}

void DIB_TDtoBU(DIB dib, RECT *rc) {
    if (!dib || !rc || Header(dib)->height < 0) return;
    int h = Header(dib)->height;
    // Kept because rc->top is overwritten first. With height 100, rows 10 to 30 become 70 to 90; a
    // second call restores them.
    int top = rc->top;
    rc->top = h - rc->bottom;
    rc->bottom = h - top;
}
