// Test surfaces with guard bytes: every stored row is followed by padding up
// to the pitch, and the whole block is framed by guard zones. Any write
// outside the image bytes shows up in GuardsIntact().
#ifndef TESTS_PIXEL_SURFACE_FIXTURE_H
#define TESTS_PIXEL_SURFACE_FIXTURE_H

#include "blitcore.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

class TestSurface {
  public:
    static constexpr uint8_t kGuard = 0xCD;
    static constexpr int kGuardBytes = 64;

    // guardBytes 0 makes the block exactly the rows: the sanitiser build then
    // catches any read before the first or after the last stored byte.
    TestSurface(int width, int height, int bpp, bool bottomUp = false, int extraPitch = 0,
                int guardBytes = kGuardBytes)
        : guardBytes_(guardBytes) {
        const int rowBytes = (width * bpp + 7) / 8;
        pitch_ = rowBytes + extraPitch;
        rowBytes_ = rowBytes;
        mem_.assign(static_cast<size_t>(pitch_) * height + 2 * guardBytes_, kGuard);
        BmpInfo_Init(&info);
        info.width = width;
        info.height = height;
        info.bitsPerPixel = bpp;
        info.pitch = pitch_;
        info.flags = bottomUp ? BMPINFO_BOTTOMUP : 0;
        info.pixels = mem_.data() + guardBytes_;
        for (int y = 0; y < height; ++y) std::memset(Row(y), 0, rowBytes);
    }

    // Image row y (0 = top), honouring the storage direction.
    uint8_t *Row(int y) {
        const int stored = (info.flags & BMPINFO_BOTTOMUP) ? info.height - 1 - y : y;
        return info.pixels + static_cast<ptrdiff_t>(pitch_) * stored;
    }
    uint8_t *At(int x, int y) { return Row(y) + x * (info.bitsPerPixel / 8); }

    bool GuardsIntact() const {
        for (int i = 0; i < guardBytes_; ++i)
            if (mem_[i] != kGuard || mem_[mem_.size() - 1 - i] != kGuard) return false;
        for (int y = 0; y < info.height; ++y)
            for (int i = rowBytes_; i < pitch_; ++i)
                if (info.pixels[static_cast<size_t>(y) * pitch_ + i] != kGuard) return false;
        return true;
    }

    // Fills the image bytes from a simple deterministic generator.
    void FillPattern(uint32_t seed) {
        for (int y = 0; y < info.height; ++y)
            for (int i = 0; i < rowBytes_; ++i) {
                seed = seed * 1664525u + 1013904223u;
                Row(y)[i] = static_cast<uint8_t>(seed >> 24);
            }
    }

    // The whole block: guards, image rows and padding.
    const std::vector<uint8_t> &Memory() const { return mem_; }

    BmpInfo info;

  private:
    std::vector<uint8_t> mem_;
    int guardBytes_;
    int pitch_ = 0;
    int rowBytes_ = 0;
};

#endif
