// The preview's record, composition and drag caches, and the view
// arithmetic behind painting, scrolling, zooming and mouse points.
#include "compose/loader.h"
#include "compose/preview.h"

#include "compose_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <stdlib.h>
#include <string.h>

using cmptest::Px;
using cmptest::SetPx;
using cmptest::Solid32;

namespace {

// The background of a new or freshly composed canvas, as Px gives it for 24 bits: three bytes and
// no alpha.
std::vector<int> Green() { return {0, 255, 0}; }

// Gives each test a fresh preview record. Layers are added under its root and listed in its paint
// order, and the tests compare canvas pixels after composing with or without the drag caches.
class PreviewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        preview = PreviewData_New();
        ASSERT_NE(preview, nullptr);
    }
    void TearDown() override { PreviewData_Free(preview); }

    // A root child holding a picture at (x, y), appended to the paint order.
    LayerNode *AddEntry(int id, int x, int y, DIB picture) {
        // The first entry added ends up on top, because the list is painted from its end. The root
        // owns the node, and the paint order only points to it.
        LayerNode *node = Layer_NewImage(id, preview->root);
        Slot_SetImage(node, picture);
        Layer_MoveTo(node, x, y);
        PtrArray_Append(preview->paintOrder, node);
        return node;
    }
    // Four entries with opaque, half-transparent and transparent pixels
    // overlapping around (20..28, 20..28).
    void AddStack() {
        const std::vector<int> colours[4] = {
            {200, 10, 10, 128}, {10, 200, 10, 255}, {10, 10, 200, 90}, {90, 90, 90, 255}};
        for (int i = 0; i < 4; ++i) {
            DIB d = Solid32(8, 8, colours[i]);
            // Clears one pixel in each row and column along a diagonal that wraps round: for i = 2
            // and k = 7 it is (7, 1). Lower entries show through these holes.
            for (int k = 0; k < 8; ++k) SetPx(d, k, (k + i) % 8, {0, 0, 0, 0});
            AddEntry(LAYER_ID_ACCESSORY_FIRST + i, 20 + i, 20 + (i % 2), d);
        }
    }
    std::vector<uint8_t> CanvasBytes() {
        // Copies whole rows, pitch times height, so a later composition cannot change a result
        // that was kept for comparison.
        const uint8_t *p = DIB_Pixels(preview->canvas);
        return std::vector<uint8_t>(p, p + DIB_Pitch(preview->canvas) * DIB_Height(preview->canvas));
    }

    PreviewData *preview = nullptr;
};

TEST_F(PreviewTest, NewRecordStartsGreenAndEmpty) {
    EXPECT_EQ(preview->root->id, 0);
    EXPECT_EQ(preview->root->parent, nullptr);
    EXPECT_EQ(DIB_Bits(preview->canvas), 24);
    EXPECT_EQ(DIB_Width(preview->canvas), 360);
    EXPECT_EQ(DIB_Height(preview->canvas), 480);
    // The first pixel, the last one of the 360 x 480 canvas and one between.
    for (POINT p : {POINT{0, 0}, POINT{359, 479}, POINT{180, 3}})
        EXPECT_EQ(Px(preview->canvas, p.x, p.y), Green());
    EXPECT_EQ(preview->zoom, 1.0);
    EXPECT_EQ(preview->selectedId, 0);
    EXPECT_EQ(preview->loaderThread, 0u);
    EXPECT_EQ(preview->belowCache, nullptr);
    EXPECT_EQ(preview->aboveCache, nullptr);
    EXPECT_EQ(preview->cachesStale, 0);
    EXPECT_EQ(preview->paintOrder->capacity, 32);
    EXPECT_EQ(preview->loadQueue->capacity, 32);
    EXPECT_EQ(preview->loadQueue->growBy, 32);
    EXPECT_EQ(preview->imageCache->limit, 10);
    EXPECT_EQ(preview->imageCache->entries->capacity, 32);
    EXPECT_EQ(preview->imageCache->entries->growBy, 16);
}

TEST_F(PreviewTest, ComposeFillsGreenAndPaintsTheListBottomUp) {
    AddEntry(LAYER_ID_MOUTH, 10, 10, Solid32(4, 4, {1, 2, 3, 255}));  // entry 0: on top
    AddEntry(LAYER_ID_BODY, 12, 12, Solid32(4, 4, {7, 8, 9, 255}));
    LayerNode *loose = Layer_NewImage(LAYER_ID_CHEEKS, preview->root);  // in no entry
    Slot_SetImage(loose, Solid32(4, 4, {50, 50, 50, 255}));
    Layer_MoveTo(loose, 30, 30);
    Preview_Compose(preview);
    // The squares cover 10 to 13 and 12 to 15. Both contain (13, 13), where entry 0 wins; (15, 15)
    // lies in the lower one alone.
    EXPECT_EQ(Px(preview->canvas, 13, 13), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Px(preview->canvas, 15, 15), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(Px(preview->canvas, 31, 31), Green());
    EXPECT_EQ(Px(preview->canvas, 9, 9), Green());
    // A second composition starts from green again.
    PtrArray_Remove(preview->paintOrder, 0, nullptr);
    Preview_Compose(preview);
    // Just the removed layer covered this point. It would still show if the canvas were not filled
    // again before painting.
    EXPECT_EQ(Px(preview->canvas, 11, 11), Green());
    EXPECT_EQ(Px(preview->canvas, 13, 13), (std::vector<int>{7, 8, 9}));
}

TEST_F(PreviewTest, DragCachesComposeLikeTheFullPaint) {
    AddStack();
    // selected: none, the top entry, a middle one and the bottom one.
    const int selections[] = {-1, LAYER_ID_ACCESSORY_FIRST, LAYER_ID_ACCESSORY_FIRST + 1,
                              LAYER_ID_ACCESSORY_FIRST + 2, LAYER_ID_ACCESSORY_FIRST + 3};
    for (int id : selections) {
        // Set directly and not through PreviewData_SelectLayer, so the caches from the previous
        // round have to be dropped by hand.
        preview->selectedId = id;
        PreviewData_DropDragCaches(preview);
        Preview_Compose(preview);
        // With no caches the composition paints the whole list. This copy is the reference for the
        // cached result.
        std::vector<uint8_t> full = CanvasBytes();
        // Dropping marks the caches stale, and the build does nothing unless they are. The list
        // itself is not changed between the two compositions.
        PreviewData_DropDragCaches(preview);
        ASSERT_EQ(PreviewData_BuildDragCaches(preview), 1);
        ASSERT_NE(preview->belowCache, nullptr);
        ASSERT_NE(preview->aboveCache, nullptr);
        EXPECT_EQ(preview->cachesStale, 0);
        Preview_Compose(preview);
        std::vector<uint8_t> cached = CanvasBytes();
        ASSERT_EQ(full.size(), cached.size());
        // The largest difference in a single byte over the whole canvas. Exact equality cannot be
        // asked for here, since the stack holds half-transparent pixels.
        int worst = 0;
        for (size_t i = 0; i < full.size(); ++i) worst = std::max(worst, abs(int(full[i]) - int(cached[i])));
        // Two layers blended into one cache round once more than painted
        // one by one.
        EXPECT_LE(worst, 2) << "selected " << id;
    }
}

TEST_F(PreviewTest, MovingTheSelectedLayerOverTheCachesMatchesAFullPaint) {
    AddEntry(LAYER_ID_ACCESSORY_FIRST, 0, 0, Solid32(20, 20, {0, 0, 255, 255}));
    LayerNode *moving = AddEntry(LAYER_ID_ACCESSORY_FIRST + 1, 5, 5, Solid32(10, 10, {255, 0, 0, 255}));
    AddEntry(LAYER_ID_ACCESSORY_FIRST + 2, 8, 8, Solid32(30, 30, {0, 0, 0, 255}));
    PreviewData_SelectLayer(preview, LAYER_ID_ACCESSORY_FIRST + 1);
    EXPECT_EQ(preview->cachesStale, 1);
    // The caches hold the layers above and below the selected one: entry 0 on one side and entry 2
    // on the other. The selected layer is in neither.
    ASSERT_EQ(PreviewData_BuildDragCaches(preview), 1);
    EXPECT_EQ(PreviewData_BuildDragCaches(preview), 0);  // not stale any more
    // The selected layer lies between the two others: hidden under the first accessory layer.
    Layer_MoveTo(moving, 25, 25);
    // The move was made after the caches were built and needs no new build, because the selected
    // layer is painted between them at its current place.
    Preview_Compose(preview);
    std::vector<uint8_t> cached = CanvasBytes();
    // The moved layer now covers 25 to 34, clear of entry 0, which ends at 19, and above the large
    // entry 2.
    EXPECT_EQ(Px(preview->canvas, 27, 27), (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(Px(preview->canvas, 10, 10), (std::vector<int>{0, 0, 255}));
    PreviewData_DropDragCaches(preview);
    Preview_Compose(preview);
    // All three pictures are opaque, so nothing is rounded in blending and the two canvases must
    // agree byte for byte.
    EXPECT_EQ(CanvasBytes(), cached);
}

TEST_F(PreviewTest, SelectingDropsTheCachesOnlyForAnotherId) {
    AddEntry(LAYER_ID_ACCESSORY_FIRST, 0, 0, Solid32(2, 2, {0, 0, 255, 255}));
    PreviewData_SelectLayer(preview, LAYER_ID_ACCESSORY_FIRST);
    ASSERT_EQ(PreviewData_BuildDragCaches(preview), 1);
    // Selecting the same id again must keep the caches, or a click on the layer already chosen
    // would force a new build.
    PreviewData_SelectLayer(preview, LAYER_ID_ACCESSORY_FIRST);
    EXPECT_NE(preview->belowCache, nullptr);
    EXPECT_EQ(PreviewData_SelectedLayer(preview)->id, LAYER_ID_ACCESSORY_FIRST);
    // -1 selects nothing. The caches were built for the old selection, so both are dropped and
    // marked stale.
    PreviewData_SelectLayer(preview, -1);
    EXPECT_EQ(preview->belowCache, nullptr);
    EXPECT_EQ(preview->aboveCache, nullptr);
    EXPECT_EQ(preview->cachesStale, 1);
    EXPECT_EQ(PreviewData_SelectedLayer(preview), nullptr);
}

TEST_F(PreviewTest, FreeImagesIsSafeTwiceAndComposeThenDoesNothing) {
    // Leaves a request waiting, so that freeing has a queue to empty. The file need not exist, as
    // the loader does not run.
    LoadQueue_Append(preview, LoadRequest_New(preview->root, "x.png", nullptr));
    PreviewData_FreeImages(preview);
    // The first call leaves null pointers behind, which the second must accept. TearDown then
    // frees the same record once more.
    PreviewData_FreeImages(preview);
    EXPECT_EQ(preview->canvas, nullptr);
    EXPECT_EQ(preview->imageCache, nullptr);
    EXPECT_EQ(LoadQueue_Count(preview), 0);
    // There is no canvas any more; composing must return without painting, and the build below
    // must report 0.
    Preview_Compose(preview);
    EXPECT_EQ(PreviewData_BuildDragCaches(preview), 0);
}

// --- View arithmetic ---------------------------------------------------------

PreviewView View(int cw, int ch, int hpos, int vpos, double zoom) {
    // Filled by position: client size, scroll positions, zoom and then the canvas size, which is
    // 360 x 480 in these tests.
    PreviewView v = {cw, ch, hpos, vpos, zoom, 360, 480};
    return v;
}

bool SameRect(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Puts a rectangle into the failure message, since EXPECT_TRUE would otherwise print only false.
std::string Show(const RECT &r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

TEST(PreviewView, ScrollBarsFollowTheZoom) {
    struct Case {
        double zoom;
        int hmax, vmax;
    };
    // The maximum is the last scaled pixel, canvas size times zoom less 1: 360 * 0.25 - 1 is 89
    // and 480 * 2.5 - 1 is 1199. The page is the client size, whatever the zoom.
    const Case cases[] = {{1.0, 359, 479}, {2.0, 719, 959}, {0.25, 89, 119}, {2.5, 899, 1199}};
    for (const Case &c : cases) {
        PreviewView v = View(400, 300, 0, 0, c.zoom);
        ScrollBarSetup h, vv;
        PreviewView_ScrollBars(&v, &h, &vv);
        EXPECT_EQ(h.minimum, 0);
        EXPECT_EQ(h.maximum, c.hmax) << c.zoom;
        EXPECT_EQ(h.page, 400);
        EXPECT_EQ(vv.minimum, 0);
        EXPECT_EQ(vv.maximum, c.vmax) << c.zoom;
        EXPECT_EQ(vv.page, 300);
    }
}

TEST(PreviewView, PaintRectangles) {
    struct Case {
        int cw, ch, hpos, vpos;
        double zoom;
        // The source is in canvas pixels and the destination in client pixels. The destination may
        // begin left of 0 or end beyond the client when a canvas pixel is partly visible.
        RECT src, dst;
    };
    // In the second case 7 / 2.5 is 2.8, so the source starts at column 2 and that column is drawn
    // from 2 * 2.5 - 7 = -2. On the right, 407 / 2.5 is 162.8, rounded up to 163. In the third the
    // picture is 270 wide and starts at (400 - 270) / 2 = 65.
    const Case cases[] = {
        // Narrower than the client: centred, left edge at (400 - 360) / 2.
        {400, 300, 0, 0, 1.0, {0, 0, 360, 300}, {20, 0, 380, 300}},
        // A partly visible canvas column is cut on the left.
        {400, 300, 7, 0, 2.5, {2, 0, 163, 120}, {-2, 0, 400, 300}},
        {400, 300, 0, 0, 0.75, {0, 0, 360, 400}, {65, 0, 335, 300}},
        // Smaller than the client both ways.
        {600, 600, 0, 0, 1.0, {0, 0, 360, 480}, {120, 60, 480, 540}},
        // Scrolled to the end at zoom 2.
        {400, 300, 320, 660, 2.0, {160, 330, 360, 480}, {0, 0, 400, 300}},
        // 2262 / 7.8 is 290 exactly, though fmod(2262, 7.8) gives 7.79...:
        // the picture must still start at the client's left edge.
        {546, 658, 2262, 0, 7.8, {290, 0, 360, 85}, {0, 0, 546, 663}},
        // At zoom 0.3, 108 / 0.3 leaves a rounding remainder: the source
        // still ends at the canvas edge.
        {400, 300, 0, 0, 0.3, {0, 0, 360, 480}, {146, 78, 254, 222}},
    };
    for (const Case &c : cases) {
        PreviewView v = View(c.cw, c.ch, c.hpos, c.vpos, c.zoom);
        RECT s, d;
        PreviewView_PaintRects(&v, &s, &d);
        EXPECT_TRUE(SameRect(s, c.src)) << c.zoom << ": S " << Show(s);
        EXPECT_TRUE(SameRect(d, c.dst)) << c.zoom << ": D " << Show(d);
    }
}

TEST(PreviewView, SourceStaysInsideTheCanvasAtEveryZoomAndScrollEnd) {
    const int clients[][2] = {{546, 658}, {400, 300}, {529, 641}, {1000, 1000}};
    // The steps run from 0.25 to 8.0. Many of these zooms have no exact binary form, which is
    // where a rounding error could push the source one pixel past the canvas.
    for (int p = 0; p <= 155; ++p) {
        double zoom = p * 0.05 + 0.25;
        for (const auto &cl : clients) {
            PreviewView v = View(cl[0], cl[1], 0, 0, zoom);
            ScrollBarSetup h, vv;
            PreviewView_ScrollBars(&v, &h, &vv);
            for (int end = 0; end < 2; ++end) {
                // Asks for the maximum and lets the clamp bring it back to the last position the
                // page allows, as a scroll to the end would.
                v.hpos = end ? ScrollBar_Clamp(&h, h.maximum) : 0;
                v.vpos = end ? ScrollBar_Clamp(&vv, vv.maximum) : 0;
                RECT s, d;
                PreviewView_PaintRects(&v, &s, &d);
                // The source must also be non-empty, so that there is something to stretch at each
                // end.
                ASSERT_TRUE(s.left >= 0 && s.top >= 0 && s.right <= 360 && s.bottom <= 480 &&
                            s.left < s.right && s.top < s.bottom)
                    << "zoom " << zoom << " client " << cl[0] << "x" << cl[1] << " S " << Show(s);
                // The destination covers the visible part of the client.
                EXPECT_LE(d.left, std::max(0, (cl[0] - int(360 * zoom)) / 2 + 1)) << zoom;
                // The right edge reaches the client's edge or the scaled picture's, whichever
                // comes first, with one pixel allowed for truncation.
                EXPECT_GE(d.right, std::min(cl[0], int(360 * zoom)) - 1) << zoom;
            }
        }
    }
}

TEST(PreviewView, ClientToImageTruncatesTowardZero) {
    struct Case {
        int cw, ch, hpos, vpos;
        double zoom;
        POINT in, out;
    };
    // The margin comes off first, then the scroll position is added and the sum divided by the
    // zoom: 299 / 0.75 is 398.67 and gives 398. Because of the truncation, a point half a canvas
    // pixel outside, as in the last case, still gives 0.
    const Case cases[] = {
        {400, 300, 0, 0, 0.75, {64, 0}, {-1, 0}},  // -1.33, not -2
        {400, 300, 0, 0, 0.75, {65, 0}, {0, 0}},    {400, 300, 0, 0, 0.75, {66, 299}, {1, 398}},
        {400, 300, 0, 0, 1.0, {19, 10}, {-1, 10}},  {400, 300, 0, 20, 1.0, {20, 10}, {0, 30}},
        {400, 300, 100, 0, 2.0, {0, 1}, {50, 0}},   {400, 300, 100, 0, 2.0, {3, 3}, {51, 1}},
        {1000, 1000, 0, 0, 2.0, {139, 19}, {0, 0}},  // (1000 - 720) / 2 = 140
    };
    for (const Case &c : cases) {
        PreviewView v = View(c.cw, c.ch, c.hpos, c.vpos, c.zoom);
        // The conversion overwrites its point, so a copy is used and the table keeps the input for
        // the messages.
        POINT pt = c.in;
        PreviewView_ClientToImage(&v, &pt);
        EXPECT_EQ(pt.x, c.out.x) << c.zoom << " at " << c.in.x << "," << c.in.y;
        EXPECT_EQ(pt.y, c.out.y) << c.zoom << " at " << c.in.x << "," << c.in.y;
    }
}

TEST(PreviewView, CenterOnPutsThePointInTheMiddleBeforeClamping) {
    struct Case {
        double zoom;
        int hpage, vpage;
        POINT pt;
        int hpos, vpos;
    };
    // The scaled point less half the page: 180 * 1 - 200 is -20. Half of an odd page is not cut
    // first: 250 - 200.5 is 49.5 and gives 49. Negative results are allowed, as the clamp comes
    // later.
    const Case cases[] = {
        {1.0, 400, 300, {180, 240}, -20, 90},
        {2.0, 400, 300, {180, 240}, 160, 330},
        {0.75, 400, 300, {1, 1}, -199, -149},
        {2.5, 401, 300, {100, 0}, 49, -150},
    };
    for (const Case &c : cases) {
        PreviewView v = View(c.hpage, c.vpage, 0, 0, c.zoom);
        int h, vv;
        PreviewView_CenterOn(&v, &c.pt, c.hpage, c.vpage, &h, &vv);
        EXPECT_EQ(h, c.hpos) << c.zoom;
        EXPECT_EQ(vv, c.vpos) << c.zoom;
    }
}

TEST(ScrollBar, RequestsAndClamping) {
    // Range 0 to 479 with a page of 300, so the furthest position is 479 - 300 + 1 = 180. The
    // requests below start from position 100.
    const ScrollBarSetup bar = {0, 479, 300};
    struct Case {
        int code, thumb, wanted, clamped;
    };
    const Case cases[] = {
        {0, 0, 99, 99},     // SB_LINEUP
        {1, 0, 101, 101},   // SB_LINEDOWN
        {2, 0, -200, 0},    // SB_PAGEUP
        {3, 0, 400, 180},   // SB_PAGEDOWN
        {4, 77, 77, 77},    // SB_THUMBPOSITION
        {5, -3, -3, 0},     // SB_THUMBTRACK
        {6, 0, 0, 0},       // SB_TOP
        {7, 0, 180, 180},   // SB_BOTTOM: maximum - page + 1
        {8, 55, 100, 100},  // SB_ENDSCROLL: unchanged
    };
    for (const Case &c : cases) {
        // The request is not limited: a page up from 100 gives -200, and the clamp makes it 0. The
        // thumb value counts only for codes 4 and 5; code 8 gets 55 and stays at 100.
        int wanted = ScrollBar_RequestPos(&bar, 100, c.code, c.thumb);
        EXPECT_EQ(wanted, c.wanted) << "code " << c.code;
        EXPECT_EQ(ScrollBar_Clamp(&bar, wanted), c.clamped) << "code " << c.code;
    }
    // A page wider than the range allows only the minimum.
    const ScrollBarSetup wide = {0, 359, 400};
    // 359 - 400 + 1 is -40, below the minimum, so the minimum has to win.
    EXPECT_EQ(ScrollBar_Clamp(&wide, 10), 0);
    const ScrollBarSetup noPage = {0, 50, 0};
    // Without a page the limit is the maximum itself, 50, and not one more.
    EXPECT_EQ(ScrollBar_Clamp(&noPage, 60), 50);
}

TEST(PreviewView, DragsFollowTheMouseInsideTheClientOnly) {
    PreviewView v = View(400, 300, 0, 0, 1.0);
    const POINT press = {50, 60};
    struct Case {
        POINT mouse;
        bool inside;
    };
    // The client's right and bottom edges are outside: x = 399 still follows the mouse, while x =
    // 400 gives the press point back.
    const Case cases[] = {{{10, 10}, true}, {{399, 299}, true}, {{400, 10}, false},
                          {{-1, 5}, false}, {{5, 300}, false},  {{0, -7}, false}};
    for (const Case &c : cases) {
        POINT p = PreviewView_DragPoint(&v, c.mouse, press);
        POINT expected = c.inside ? c.mouse : press;
        EXPECT_EQ(p.x, expected.x);
        EXPECT_EQ(p.y, expected.y);
    }
    // Back at the press point, a scroll drag is back at its start.
    struct Move {
        double zoom;
        POINT p, start, moved;
    };
    const Move moves[] = {
        {2.0, {104, 101}, {10, 20}, {12, 20}},  // one canvas pixel per two screen pixels
        {2.0, {106, 104}, {10, 20}, {13, 22}}, {0.5, {103, 98}, {10, 20}, {16, 16}},
        {1.0, {100, 100}, {-5, 7}, {-5, 7}},   {2.0, {99, 100}, {10, 20}, {9, 20}},  // 9.5 truncated
    };
    for (const Move &m : moves) {
        // The mouse's way is divided by the zoom and added to the start: at zoom 0.5, 3 pixels
        // move the layer by 6, from 10 to 16. The sum is truncated and not the way alone: 10 - 0.5
        // gives 9, where a truncated way of 0 would leave 10.
        POINT moved = PreviewView_DragLayer(m.zoom, POINT{100, 100}, m.p, m.start);
        EXPECT_EQ(moved.x, m.moved.x) << m.zoom;
        EXPECT_EQ(moved.y, m.moved.y) << m.zoom;
    }
}

}  // namespace
