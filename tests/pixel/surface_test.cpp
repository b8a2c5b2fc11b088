// The surface record, rectangle helpers, clip-and-place and global tables.
#include "internal.h"
#include "pixel/surface_fixture.h"

#include <gtest/gtest.h>

namespace {

// The arguments arrive as left 10, top 20, right 5, bottom 2. Each axis is swapped on its own, and
// the function returns the pointer it was given.
TEST(Rect, SetNormalisesBothAxes) {
    BlitRect rc;
    BlitRect *r = BURT_Set(&rc, 10, 20, 5, 2);
    EXPECT_EQ(r, &rc);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.top, 2);
    EXPECT_EQ(rc.right, 10);
    EXPECT_EQ(rc.bottom, 20);
}

// The 0xAB fill makes a field that init forgets show up. Because memcmp covers the whole record,
// alignment padding must be zeroed too, not just the named fields.
TEST(Rect, InitZeroesEveryField) {
    BmpInfo info;
    std::memset(&info, 0xAB, sizeof info);
    EXPECT_EQ(BmpInfo_Init(&info), &info);
    BmpInfo zero;
    std::memset(&zero, 0, sizeof zero);
    EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
}

// The four-byte flags end at offset 20. With 8-byte pointers the palette pointer has to move up to
// 24, hence the extra 4.
TEST(Rect, RecordLayoutMatchesWin32) {
    EXPECT_EQ(sizeof(BlitRect), 16u);
    EXPECT_EQ(sizeof(BlitPoint), 8u);
    EXPECT_EQ(offsetof(BmpInfo, flags), 16u);
    EXPECT_EQ(offsetof(BmpInfo, palette), 20u + (sizeof(void *) == 8 ? 4u : 0u));
}

struct ClipCase {
    BlitRect clip;
    BlitPoint at;
    BlitRect src;
    int result;
    BlitPoint atAfter;
    BlitRect srcAfter;
};

// In the third case the source is 20 wide and placed at x 90, so it would end at 110. The 10
// columns past the clip come off its right side, 22 to 12. Vertically 95 + 20 = 115, so bottom
// drops by 15 to 7.
TEST(Rect, ClipPlaceTable) {
    const ClipCase cases[] = {
        // entirely inside: unchanged
        {{0, 0, 100, 100}, {10, 10}, {0, 0, 20, 20}, 1, {10, 10}, {0, 0, 20, 20}},
        // left of the clip: point moves to the edge, source columns skipped
        {{0, 0, 100, 100}, {-5, 3}, {0, 0, 20, 20}, 1, {0, 3}, {5, 0, 20, 20}},
        // past the right and bottom: source cut
        {{0, 0, 100, 100}, {90, 95}, {2, 2, 22, 22}, 1, {90, 95}, {2, 2, 12, 7}},
        // only touching the left edge: accepted with zero width
        {{10, 0, 100, 100}, {0, 0}, {0, 0, 10, 10}, 1, {10, 0}, {10, 0, 10, 10}},
        // one past the left edge: rejected
        {{10, 0, 100, 100}, {-1, 0}, {0, 0, 10, 10}, 0, {-1, 0}, {0, 0, 10, 10}},
        // beyond the right edge and the bottom edge: rejected
        {{0, 0, 100, 100}, {101, 0}, {0, 0, 10, 10}, 0, {101, 0}, {0, 0, 10, 10}},
        {{0, 0, 100, 100}, {0, 101}, {0, 0, 10, 10}, 0, {0, 101}, {0, 0, 10, 10}},
    };
    for (const ClipCase &c : cases) {
        // The call rewrites the point and the source in place, so each case works on copies. A
        // rejected case must leave both as they were.
        BlitPoint at = c.at;
        BlitRect src = c.src;
        EXPECT_EQ(blit::BURT_ClipPlace(&c.clip, &at, &src), c.result);
        EXPECT_EQ(at.x, c.atAfter.x);
        EXPECT_EQ(at.y, c.atAfter.y);
        EXPECT_EQ(src.left, c.srcAfter.left);
        EXPECT_EQ(src.top, c.srcAfter.top);
        EXPECT_EQ(src.right, c.srcAfter.right);
        EXPECT_EQ(src.bottom, c.srcAfter.bottom);
    }
}

// Rectangles that merely share the edge x = 10 count as disjoint here, unlike in the
// clip-and-place table, where zero width is accepted. An empty rectangle fails even when it lies
// wholly inside the other.
TEST(Rect, IntersectFollowsWin32Rule) {
    BlitRect rc = {0, 0, 10, 10};
    const BlitRect inside = {5, 5, 20, 20};
    EXPECT_EQ(blit::BURT_Intersect(&rc, &inside), 1);
    EXPECT_EQ(rc.left, 5);
    EXPECT_EQ(rc.right, 10);
    BlitRect keep = {0, 0, 10, 10};
    const BlitRect touching = {10, 0, 20, 10};
    EXPECT_EQ(blit::BURT_Intersect(&keep, &touching), 0);
    EXPECT_EQ(keep.right, 10);  // left unchanged on failure
    BlitRect empty = {3, 3, 3, 8};
    const BlitRect big = {0, 0, 100, 100};
    EXPECT_EQ(blit::BURT_Intersect(&empty, &big), 0);
}

// Products are divided by 255 and truncated, so 1 * 254 gives 0, while a factor of 255 returns the
// other one unchanged.
TEST(Tables, InitGlobalBuildsTheDocumentedEntries) {
    BmpInfo_InitGlobal();
    for (int k = 0; k < 256; ++k) EXPECT_EQ(blit::Mul(255, k), k);
    EXPECT_EQ(blit::Mul(128, 255), 128);
    EXPECT_EQ(blit::Mul(1, 254), 0);
    for (int j = 0; j < 256; ++j)
        for (int k = 0; k < 256; ++k) ASSERT_EQ(blit::Mul(j, k), j * k / 255);
    EXPECT_EQ(blit::Clamp(-1), 0);
    EXPECT_EQ(blit::Clamp(-256), 0);
    EXPECT_EQ(blit::Clamp(300), 255);
    EXPECT_EQ(blit::Clamp(1279), 255);
    EXPECT_EQ(blit::Clamp(77), 77);
    EXPECT_EQ(blit::Abs(-255), 255);
    EXPECT_EQ(blit::Abs(0), 0);
    EXPECT_EQ(blit::Abs(-256), 0);
    EXPECT_EQ(blit::Abs(100), 100);

    // A second initialisation must reproduce the same 256 * 256 bytes, so repeated calls do no
    // harm to the product table.
    std::vector<uint8_t> before(&blit::MulTable[0][0], &blit::MulTable[0][0] + 65536);
    BmpInfo_InitGlobal();
    EXPECT_EQ(std::memcmp(before.data(), blit::MulTable, 65536), 0);
}

// With four stored rows, image row 0 is stored row 3. The negative step lets a loop walk down the
// image whichever way it is stored.
TEST(RowOrder, BottomUpRowZeroIsTheLastStoredRow) {
    TestSurface s(2, 4, 24, true);
    EXPECT_EQ(blit::Row(&s.info, 0), s.info.pixels + 3 * s.info.pitch);
    EXPECT_EQ(blit::Row(&s.info, 3), s.info.pixels);
    EXPECT_EQ(blit::RowStep(&s.info), -s.info.pitch);
}

// The block starts at row 0, one above the clip's top, so skipping rows has to work in both
// storage directions.
TEST(RowOrder, SameBlitGivesSameImageInBothDirections) {
    for (int pad : {0, 5}) {
        TestSurface srcTd(7, 5, 24, false), srcBu(7, 5, 24, true, pad);
        for (int y = 0; y < 5; ++y)
            for (int i = 0; i < 21; ++i) srcTd.Row(y)[i] = srcBu.Row(y)[i] = static_cast<uint8_t>(y * 31 + i);
        TestSurface dTd(9, 6, 24, false, pad), dBu(9, 6, 24, true);
        BlitRect clip = {1, 1, 8, 5};
        BlitRect clip2 = clip;
        BlitPoint at = {2, 0}, at2 = at;
        BlitRect sr = {1, 1, 6, 5};
        EXPECT_NE(BmpInfo_Blt(&dTd.info, &clip, &at, &srcTd.info, &sr), 0);
        EXPECT_NE(BmpInfo_Blt(&dBu.info, &clip2, &at2, &srcBu.info, &sr), 0);
        // 27 is 9 pixels of 3 bytes. The padding stays out of the comparison because the two
        // pitches differ.
        for (int y = 0; y < 6; ++y) EXPECT_EQ(std::memcmp(dTd.Row(y), dBu.Row(y), 27), 0) << y;
        EXPECT_TRUE(dTd.GuardsIntact());
        EXPECT_TRUE(dBu.GuardsIntact());
    }
}

}  // namespace
