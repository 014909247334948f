#include "imaging.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

TEST(RowBytes, RawLengthOfEveryDepth) {
    struct Case { int bits; int bytesFor10; };
    const Case cases[] = {{1, 2}, {4, 5}, {8, 10}, {10, 20}, {12, 20}, {14, 20}, {16, 20}, {24, 30},
                          {32, 40}, {30, 60}, {36, 60}, {42, 60}, {48, 60}, {40, 80}, {56, 80}, {64, 80}};
    for (const Case& c : cases) EXPECT_EQ(RowBytes(c.bits, 1, 10), c.bytesFor10) << c.bits << " bits";
    EXPECT_EQ(RowBytes(1, 1, 9), 2);
    EXPECT_EQ(RowBytes(4, 1, 9), 5);
}

TEST(RowBytes, AlignmentRoundsUp) {
    EXPECT_EQ(RowBytes(24, 1, 5), 15);
    EXPECT_EQ(RowBytes(24, 2, 5), 16);
    EXPECT_EQ(RowBytes(24, 4, 5), 16);
    EXPECT_EQ(RowBytes(8, 4, 13), 16);
    EXPECT_EQ(RowBytes(8, 4, 12), 12);
    EXPECT_EQ(RowBytes(1, 4, 33), 8);
    EXPECT_EQ(RowBytes(8, 3, 13), 13);  // not an alignment: raw length
}

TEST(RowBytes, UnknownDepthsAndImpossibleWidthsGiveZero) {
    for (int bits : {0, 2, 3, 5, 9, 11, 20, 33, 65, -8}) EXPECT_EQ(RowBytes(bits, 1, 10), 0) << bits;
    EXPECT_EQ(RowBytes(8, 1, -1), 0);
    EXPECT_EQ(RowBytes(64, 1, 0x7FFFFFFF), 0);  // would not fit the result
    EXPECT_EQ(RowBytes(8, 1, 0x7FFFFFFF), 0x7FFFFFFF);
}

TEST(RowBytes, LayoutsAdjustTheDepth) {
    ImageDesc d{};
    d.bitsPerPixel = 48;
    d.layout = kLayoutFour;
    EXPECT_EQ(RowBytesFor(d, 1, 3), 24);  // four 16-bit words a pixel
    d.layout = kLayoutInterleaved;
    EXPECT_EQ(RowBytesFor(d, 1, 3), 18);
    d.bitsPerPixel = 24;
    d.layout = kLayoutPlanar;
    EXPECT_EQ(RowBytesFor(d, 4, 3), 4);  // one plane
    d.layout = kLayoutPadded;
    EXPECT_EQ(RowBytesFor(d, 1, 3), 12);
    d.layout = kLayoutFirstOnly;
    EXPECT_EQ(RowBytesFor(d, 1, 3), 9);
}

}  // namespace
}  // namespace imaging
