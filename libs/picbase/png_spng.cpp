// The native PNG codec, on libspng.
#include "internal.h"

#include <spng.h>
#include <stdlib.h>

namespace picbase {

namespace {
struct Ctx {
    spng_ctx *ctx;
    explicit Ctx(int flags) : ctx(spng_ctx_new(flags)) {}
    ~Ctx() { spng_ctx_free(ctx); }
};
}  // namespace

void Codec_InitGlobal() {}

bool Codec_Decode(const uint8_t *bytes, size_t size, const PngFacts &facts, std::vector<uint8_t> *bgra) {
    Ctx c(0);
    if (!c.ctx) return false;
    // A damaged ancillary chunk is dropped, as the Windows codec does; a
    // damaged critical chunk fails the file.
    spng_set_crc_action(c.ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_image_limits(c.ctx, kMaxPngSide, kMaxPngSide);
    spng_set_chunk_limits(c.ctx, 1u << 26, 1u << 28);
    if (spng_set_png_buffer(c.ctx, bytes, size)) return false;
    bool wide = facts.bitDepth == 16;
    int fmt = wide ? SPNG_FMT_RGBA16 : SPNG_FMT_RGBA8;
    size_t outSize = 0;
    if (spng_decoded_image_size(c.ctx, fmt, &outSize)) return false;
    size_t pixels = size_t(facts.width) * facts.height;
    if (outSize != pixels * (wide ? 8 : 4)) return false;
    std::vector<uint8_t> rgba(outSize);
    if (spng_decode_image(c.ctx, rgba.data(), outSize, fmt, SPNG_DECODE_TRNS)) return false;
    bgra->resize(pixels * 4);
    uint8_t *d = bgra->data();
    if (wide) {
        // Host-endian 16-bit channels.
        const uint16_t *s = reinterpret_cast<const uint16_t *>(rgba.data());
        for (size_t i = 0; i < pixels; ++i, s += 4, d += 4) {
            d[0] = Reduce16(s[2]);
            d[1] = Reduce16(s[1]);
            d[2] = Reduce16(s[0]);
            d[3] = Reduce16(s[3]);
        }
    } else {
        const uint8_t *s = rgba.data();
        for (size_t i = 0; i < pixels; ++i, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
    }
    return true;
}

bool Codec_Encode(const uint8_t *rows, int width, int height, bool withAlpha, std::vector<uint8_t> *png) {
    int channels = withAlpha ? 4 : 3;
    size_t count = size_t(width) * height;
    std::vector<uint8_t> rgb(rows, rows + count * channels);
    for (size_t i = 0; i < count; ++i) std::swap(rgb[i * channels], rgb[i * channels + 2]);

    Ctx c(SPNG_CTX_ENCODER);
    if (!c.ctx) return false;
    spng_set_option(c.ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr = {};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = withAlpha ? SPNG_COLOR_TYPE_TRUECOLOR_ALPHA : SPNG_COLOR_TYPE_TRUECOLOR;
    if (spng_set_ihdr(c.ctx, &ihdr)) return false;
    if (spng_encode_image(c.ctx, rgb.data(), rgb.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE)) return false;
    size_t len = 0;
    int error = 0;
    void *buffer = spng_get_png_buffer(c.ctx, &len, &error);
    if (!buffer || error) {
        free(buffer);
        return false;
    }
    const uint8_t *b = static_cast<const uint8_t *>(buffer);
    png->assign(b, b + len);
    free(buffer);
    return true;
}

}  // namespace picbase
