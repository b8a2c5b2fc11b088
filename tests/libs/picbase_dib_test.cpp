// The packed bitmap: layout, creation, copies, the BmpInfo view and row order.
#include "picbase_test_util.h"

#include <gtest/gtest.h>
#include <string.h>

using namespace pbtest;

// One request to DIB_Create. When made is false the test ends after checking for null, so pitch is
// not read for those rows.
struct CreateCase {
    int bits, width, height;
    bool made;
    // Bytes per stored row, rounded up to a multiple of 4: three 24-bit pixels take 9 bytes and
    // get 12, three 16-bit pixels take 6 and get 8.
    int pitch;
};

class PicbaseDibCreate : public ::testing::TestWithParam<CreateCase> {};

TEST_P(PicbaseDibCreate, HeaderAndZeroPixels) {
    const CreateCase &c = GetParam();
    DIB dib = DIB_Create(c.bits, c.width, c.height);
    if (!c.made) {
        EXPECT_EQ(dib, nullptr);
        return;
    }
    ASSERT_NE(dib, nullptr);
    DibHeader h;
    // Copied out rather than read through a cast pointer, so neither alignment nor aliasing of the
    // byte buffer matters.
    memcpy(&h, dib, sizeof h);
    EXPECT_EQ(h.size, 40u);
    EXPECT_EQ(h.width, c.width);
    EXPECT_EQ(h.height, c.height);  // positive: bottom-up rows
    EXPECT_EQ(h.planes, 1);
    EXPECT_EQ(h.bitCount, c.bits);
    EXPECT_EQ(h.compression, 0u);
    EXPECT_EQ(h.clrUsed, 0u);
    EXPECT_EQ(h.sizeImage, uint32_t(c.pitch * c.height));
    EXPECT_EQ(DIB_Pitch(dib), c.pitch);
    EXPECT_EQ(DIB_Pixels(dib), dib + 40);
    EXPECT_EQ(DIB_Width(dib), c.width);
    EXPECT_EQ(DIB_Height(dib), c.height);
    EXPECT_EQ(DIB_Bits(dib), c.bits);
    for (int i = 0; i < c.pitch * c.height; ++i) ASSERT_EQ(dib[40 + i], 0) << i;
    DIB_Delete_(dib);
}

// The refused rows cover depths below 16, a zero and a negative side, and 2^20 by 2^20 pixels,
// whose 2^42 bytes cannot fit the header's 32-bit sizeImage.
INSTANTIATE_TEST_SUITE_P(Depths, PicbaseDibCreate,
                         ::testing::Values(CreateCase{16, 3, 2, true, 8}, CreateCase{24, 3, 2, true, 12},
                                           CreateCase{32, 3, 2, true, 12}, CreateCase{24, 1, 1, true, 4},
                                           CreateCase{16, 2, 5, true, 4}, CreateCase{24, 4, 3, true, 12},
                                           CreateCase{8, 4, 4, false, 0}, CreateCase{1, 4, 4, false, 0},
                                           CreateCase{24, 0, 4, false, 0}, CreateCase{32, 4, -1, false, 0},
                                           CreateCase{32, 1 << 20, 1 << 20, false, 0}));

TEST(PicbaseDib, BmpInfoDescribesBottomUpRows) {
    DIB dib = DIB_Create(24, 3, 4);
    ASSERT_NE(dib, nullptr);
    BmpInfo info;
    ASSERT_EQ(DIB_GetBmpInfo(dib, &info), &info);
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 4);
    EXPECT_EQ(info.bitsPerPixel, 24);
    EXPECT_EQ(info.pitch, 12);
    EXPECT_EQ(info.flags, BMPINFO_BOTTOMUP);
    EXPECT_EQ(info.palette, nullptr);
    EXPECT_EQ(info.pixels, dib + 40);
    // Image row 0 is the last stored row.
    BmpInfo_InitGlobal();
    RECT top = {0, 0, 3, 1};
    EXPECT_EQ(DIB24_FillRect(dib, nullptr, &top, 0x00332211), 1);
    // Four rows of 12 bytes follow the 40-byte header, so the last one starts at 40 + 36 = 76. The
    // fill value 0x00332211 lands high byte first: 0x33, 0x22, 0x11.
    const uint8_t *lastRow = dib + 40 + 3 * 12;
    EXPECT_EQ(lastRow[0], 0x33);
    EXPECT_EQ(lastRow[1], 0x22);
    EXPECT_EQ(lastRow[2], 0x11);
    // The first stored row is the bottom row of the image, outside the filled rectangle.
    EXPECT_EQ(dib[40], 0);
    DIB_Delete_(dib);
    EXPECT_EQ(DIB_GetBmpInfo(nullptr, &info), nullptr);
}

TEST(PicbaseDib, CopyIsIndependent) {
    DIB dib = DIB_Create(32, 5, 3);
    ASSERT_NE(dib, nullptr);
    SetPx(dib, 4, 2, {1, 2, 3, 4});
    DIB copy = DIB_MakeCopy(dib);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, dib);
    // 40 header bytes plus three rows of 5 * 4 = 20 bytes, so header and pixels must both match.
    EXPECT_EQ(memcmp(copy, dib, 40 + 20 * 3), 0);
    SetPx(dib, 4, 2, {9, 9, 9, 9});
    EXPECT_EQ(Px(copy, 4, 2), (std::vector<int>{1, 2, 3, 4}));
    DIB_Delete_(dib);
    DIB_Delete_(copy);
    EXPECT_EQ(DIB_MakeCopy(nullptr), nullptr);
    DIB_Delete_(nullptr);
}

// For StretchDIBits: a rectangle in top-down rows becomes one counted from
// the bottom of a bottom-up picture.
TEST(PicbaseDib, TopDownRectangleToRowOrder) {
    DIB dib = DIB_Create(24, 10, 8);
    ASSERT_NE(dib, nullptr);
    struct {
        RECT in, out;
    } cases[] = {
        {{0, 0, 10, 8}, {0, 0, 10, 8}},
        {{1, 0, 3, 1}, {1, 7, 3, 8}},
        {{2, 5, 4, 8}, {2, 0, 4, 3}},
        {{0, 2, 5, 6}, {0, 2, 5, 6}},
    };
    // Top and bottom swap around the height of 8: rows 5 to 8 become 8 - 8 = 0 to 8 - 5 = 3. Rows
    // 2 to 6 lie symmetrically and map to themselves; left and right stay as they are.
    for (auto &c : cases) {
        RECT r = c.in;
        DIB_TDtoBU(dib, &r);
        EXPECT_EQ(r.left, c.out.left);
        EXPECT_EQ(r.top, c.out.top);
        EXPECT_EQ(r.right, c.out.right);
        EXPECT_EQ(r.bottom, c.out.bottom);
    }
    DIB_Delete_(dib);
}
