// Text lines drawn with FreeType, the native half of DIB_DrawTextLine. The
// text is Shift-JIS (code page 932 with its vendor extensions), turned into
// code points by dirkit's code page 932 table; the font is IPA P Gothic, the font
// the Windows build's "MS PGothic" is substituted by under Wine, so both
// builds draw the same glyphs.
//
// One FreeType library and face serve every call; a mutex keeps them to one
// thread at a time.
#include "internal.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "cp932.h"

#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char kFontPath[] = "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf";
// Searched for under the font folders when the font is not at its path.
const char *const kFontNames[] = {"ipagp.ttf", "ipag.ttf"};
const char *const kFontFolders[] = {"/usr/share/fonts", "/usr/local/share/fonts"};

thread_local std::string lastError;

std::mutex faceLock;
FT_Library library = nullptr;
FT_Face face = nullptr;
bool faceTried = false;
std::string faceError;

std::string FindFont() {
    if (const char *own = getenv("FIG_FONT"))
        if (*own && std::filesystem::is_regular_file(own)) return own;
    std::error_code ec;
    if (std::filesystem::is_regular_file(kFontPath, ec)) return kFontPath;
    for (const char *name : kFontNames) {
        for (const char *folder : kFontFolders) {
            std::filesystem::recursive_directory_iterator it(
                folder, std::filesystem::directory_options::skip_permission_denied, ec),
                end;
            for (; !ec && it != end; it.increment(ec))
                if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
        }
    }
    return "";
}

// The face, opened on first use. Call with faceLock held.
FT_Face Face() {
    if (faceTried) return face;
    faceTried = true;
    std::string path = FindFont();
    if (path.empty()) {
        faceError = std::string("no Japanese font found: install fonts-ipafont-gothic (") + kFontPath +
                    ") or name a font file in FIG_FONT";
        return nullptr;
    }
    if (FT_Init_FreeType(&library) != 0) {
        faceError = "FreeType could not be started";
        return nullptr;
    }
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        face = nullptr;
        faceError = "cannot read the font " + path;
    }
    return face;
}

// Shift-JIS to code points; a byte that is no character becomes '?'.
std::vector<uint32_t> CodePoints(const char *text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; text[i];) {
        long value;
        int n = Sjis_Decode(text + i, &value);
        out.push_back(value >= 0 ? uint32_t(value) : uint32_t('?'));
        i += value >= 0 ? size_t(n) : 1;  // an invalid character: step over one byte
    }
    return out;
}

int Advance(FT_Face f, uint32_t code) {
    if (FT_Load_Char(f, code, FT_LOAD_DEFAULT) != 0) return 0;
    return (int)((f->glyph->advance.x + 32) >> 6);
}

}  // namespace

const char *DIB_TextError(void) { return lastError.c_str(); }

static int DrawLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color);

int DIB_DrawTextLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color) {
    lastError.clear();
    return picbase::NoThrow(0, [&] { return DrawLine(dib, rc, text, pixelHeight, color); });
}

static int DrawLine(DIB dib, const RECT *rc, const char *text, int pixelHeight, uint32_t color) {
    if (!dib || !text || pixelHeight < 1 || pixelHeight > 1024 ||
        (DIB_Bits(dib) != 24 && DIB_Bits(dib) != 32)) {
        lastError = "bad arguments";
        return 0;
    }
    RECT area = {0, 0, DIB_Width(dib), DIB_Height(dib)};
    if (rc) {
        if (rc->left > area.left) area.left = rc->left;
        if (rc->top > area.top) area.top = rc->top;
        if (rc->right < area.right) area.right = rc->right;
        if (rc->bottom < area.bottom) area.bottom = rc->bottom;
    }
    std::lock_guard<std::mutex> hold(faceLock);
    FT_Face f = Face();
    if (!f) {
        lastError = faceError;
        return 0;
    }
    if (FT_Set_Pixel_Sizes(f, 0, (FT_UInt)pixelHeight) != 0) {
        lastError = "the font has no size of that height";
        return 0;
    }
    std::vector<uint32_t> codes = CodePoints(text);
    const int left = rc ? rc->left : 0, top = rc ? rc->top : 0;
    const int width = (rc ? rc->right : DIB_Width(dib)) - left;

    // Cut the line to what fits with "..." after it.
    std::vector<int> advances;
    int total = 0;
    for (uint32_t code : codes) total += advances.emplace_back(Advance(f, code));
    if (total > width) {
        int dots = 3 * Advance(f, '.');
        size_t keep = 0;
        for (int used = 0; keep < codes.size() && used + advances[keep] + dots <= width; keep++)
            used += advances[keep];
        codes.resize(keep);
        codes.insert(codes.end(), 3, '.');
    }

    const int baseline = top + (int)((f->size->metrics.ascender + 63) >> 6);
    const int bits = DIB_Bits(dib);
    int pen = left;
    for (uint32_t code : codes) {
        if (FT_Load_Char(f, code, FT_LOAD_RENDER) != 0) continue;
        const FT_GlyphSlot g = f->glyph;
        const FT_Bitmap &bm = g->bitmap;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
            for (unsigned row = 0; row < bm.rows; row++) {
                int y = baseline - g->bitmap_top + (int)row;
                if (y < area.top || y >= area.bottom) continue;
                for (unsigned col = 0; col < bm.width; col++) {
                    int x = pen + g->bitmap_left + (int)col;
                    int a = bm.buffer[row * bm.pitch + col];
                    if (a && x >= area.left && x < area.right)
                        picbase::BlendCoverage(picbase::PixelAt(dib, x, y), bits, color, a);
                }
            }
        }
        pen += (int)((g->advance.x + 32) >> 6);
    }
    return 1;
}
