/*
 * Turns a premultiplied float image into a 32-bit bottom-up bitmap with straight alpha and saves
 * it as a PNG. WritePicture converts, writes and then frees the bitmap, while WriteDib only
 * writes, so its caller keeps ownership. Failures are reported on stderr and returned as false.
 */
#include "picture_out.h"

#include "native_path.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace sg {

namespace {

// Rounds to nearest and clamps: 0.5 gives 128, and values outside 0..1 cannot wrap in the cast.
uint8_t ToByte(float v) {
    float s = v * 255.0f + 0.5f;
    if (s <= 0) return 0;
    if (s >= 255) return 255;
    return static_cast<uint8_t>(s);
}

}  // namespace

DIB ImageToDib(const Image &img) {
    DIB dib = DIB_Create(32, kWidth, kHeight);
    if (!dib) return nullptr;
    uint8_t *rows = DIB_Pixels(dib);
    int pitch = DIB_Pitch(dib);
    for (int y = 0; y < kHeight; ++y) {
        uint8_t *row = rows + static_cast<size_t>(kHeight - 1 - y) * pitch;  // stored bottom-up
        for (int x = 0; x < kWidth; ++x) {
            const float *p = img.Px(x, y);
            uint8_t a = ToByte(p[3]);
            uint8_t *q = row + x * 4;
            // Alpha below about 0.002 rounds to 0; skipping it here keeps the division below from
            // meeting zero.
            if (a == 0) {
                q[0] = q[1] = q[2] = q[3] = 0;
                continue;
            }
            // Undoes the premultiplication, blue stored first: red 0.25 at alpha 0.5 becomes 0.5,
            // byte 128.
            float inv = 1.0f / p[3];
            q[0] = ToByte(p[2] * inv);
            q[1] = ToByte(p[1] * inv);
            q[2] = ToByte(p[0] * inv);
            q[3] = a;
        }
    }
    return dib;
}

std::string DesignerPath(const std::string &native) {
    std::vector<char> out(native.size() + 1);  // Shift-JIS is never longer than UTF-8
    return Path_FromNative(native.c_str(), out.data(), out.size()) ? std::string(out.data()) : std::string();
}

bool WriteDib(DIB dib, const std::string &path) {
    int file = FILE_Open(DesignerPath(path).c_str(), "wb");
    if (!file) {
        std::fprintf(stderr, "samplegen: cannot write %s\n", path.c_str());
        return false;
    }
    int ok = DIB_WritePNG(dib, file, 0);
    // Closed before the result is tested, so a failed encode releases the file too.
    FILE_Close(file);
    if (!ok) std::fprintf(stderr, "samplegen: cannot encode %s\n", path.c_str());
    return ok != 0;
}

bool WritePicture(const Image &img, const std::string &path) {
    DIB dib = ImageToDib(img);
    if (!dib) {
        std::fprintf(stderr, "samplegen: out of memory for %s\n", path.c_str());
        return false;
    }
    bool ok = WriteDib(dib, path);
    DIB_Delete_(dib);
    return ok;
}

}  // namespace sg
