// The preview canvas as the page tests compare it: its bytes, the canvas
// points a layer's opaque pixels cover, and the points whose colour differs
// between two compositions.
#ifndef FIG_TESTS_CANVAS_DIFF_H
#define FIG_TESTS_CANVAS_DIFF_H

#include "compose/layer_image.h"
#include "compose/preview.h"

#include <string.h>

#include <set>
#include <utility>
#include <vector>

namespace canvas_diff {

// Canvas pixels as bytes (24 bits, rows as stored).
inline std::vector<uint8_t> Canvas(PreviewData *d) {
    const uint8_t *p = DIB_Pixels(d->canvas);
    return std::vector<uint8_t>(p, p + DIB_Pitch(d->canvas) * DIB_Height(d->canvas));
}

// The canvas pixels (top-down x, y) a layer's opaque pixels cover.
inline std::set<std::pair<int, int>> Covered(LayerNode *layer) {
    std::set<std::pair<int, int>> out;
    DIB img = Slot_GetImage(layer);
    if (!img) return out;
    RECT abs;
    Layer_GetAbsRect(layer, &abs);
    for (int y = 0; y < DIB_Height(img); y++)
        for (int x = 0; x < DIB_Width(img); x++)
            if (Layer_AlphaHit(layer, abs.left + x, abs.top + y)) out.insert({abs.left + x, abs.top + y});
    return out;
}

// Canvas points whose colour differs between two compositions.
inline std::set<std::pair<int, int>> Changed(PreviewData *d, const std::vector<uint8_t> &a,
                                             const std::vector<uint8_t> &b) {
    std::set<std::pair<int, int>> out;
    int pitch = DIB_Pitch(d->canvas), h = DIB_Height(d->canvas), w = DIB_Width(d->canvas);
    for (int row = 0; row < h; row++)
        for (int x = 0; x < w; x++)
            if (memcmp(&a[row * pitch + x * 3], &b[row * pitch + x * 3], 3) != 0)
                out.insert({x, h - 1 - row});  // stored bottom-up
    return out;
}

}  // namespace canvas_diff

#endif
