/*
 * Checks RowBytes, which takes a depth in bits, an alignment and a width in pixels and returns the
 * byte length of one row, and RowBytesFor, which takes the depth from a descriptor whose layout
 * adjusts it. Unsupported depths, negative widths and lengths too large for the result give 0.
 */
#include "imaging.h"

#include <gtest/gtest.h>

namespace imaging {
namespace {

TEST(RowBytes, EveryDepthAndAlignment) {
    // Each pair is a depth and the bytes for ten pixels. For example, 1 bit takes 10 bits, rounded
    // up to 2 bytes, while depths from 10 to 16 bits each take two bytes per pixel, giving 20.
    const int bytesFor10[][2] = {{1, 2},   {4, 5},   {8, 10},  {10, 20}, {12, 20}, {14, 20}, {16, 20}, {24, 30},
                                 {32, 40}, {30, 60}, {36, 60}, {42, 60}, {48, 60}, {40, 80}, {56, 80}, {64, 80}};
    for (const auto& c : bytesFor10) EXPECT_EQ(RowBytes(c[0], 1, 10), c[1]) << c[0] << " bits";
    EXPECT_EQ(RowBytes(1, 1, 9), 2);
    EXPECT_EQ(RowBytes(24, 2, 5), 16);
    EXPECT_EQ(RowBytes(24, 4, 5), 16);
    EXPECT_EQ(RowBytes(8, 4, 13), 16);
    EXPECT_EQ(RowBytes(8, 3, 13), 13);  // not an alignment: the raw length
    for (int bits : {0, 2, 9, 20, 33, 65}) EXPECT_EQ(RowBytes(bits, 1, 10), 0) << bits;
    EXPECT_EQ(RowBytes(8, 1, -1), 0);
    // At eight bytes per pixel, 0x7FFFFFFF pixels need more bytes than the result can hold.
    EXPECT_EQ(RowBytes(64, 1, 0x7FFFFFFF), 0);  // too long for the result
}

TEST(RowBytes, LayoutsAdjustTheDepth) {
    // The layout changes the bytes per pixel: 48-bit in kLayoutFour takes 8 bytes per pixel (24
    // for three pixels), interleaved takes 6 (18), planar 24-bit takes one byte per plane, so 3
    // bytes aligned up to 4, and padded 24-bit takes 4 (12).
    EXPECT_EQ(RowBytesFor({48, kLayoutFour, 0, 0, 0, nullptr, nullptr, nullptr}, 1, 3), 24);
    EXPECT_EQ(RowBytesFor({48, kLayoutInterleaved, 0, 0, 0, nullptr, nullptr, nullptr}, 1, 3), 18);
    EXPECT_EQ(RowBytesFor({24, kLayoutPlanar, 0, 0, 0, nullptr, nullptr, nullptr}, 4, 3), 4);
    EXPECT_EQ(RowBytesFor({24, kLayoutPadded, 0, 0, 0, nullptr, nullptr, nullptr}, 1, 3), 12);
}

}  // namespace
}  // namespace imaging
