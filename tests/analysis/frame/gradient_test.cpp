#include <gtest/gtest.h>

#include <vector>

#include "frame/gradient.h"
#include "test_chart.h"

namespace tqx::analysis {
namespace {

using testing::FlatPreview;
using testing::Preview;

TEST(DiagonalGradient, LooksDownTheDiagonalAndBackAlongTheOtherAtTheEnds) {
    // f[r][c] = 10·r + c² makes every diagonal difference distinct.
    const uint8_t f[9] = {0, 1, 4, 10, 11, 14, 20, 21, 24};
    std::vector<int32_t> g(kGradientSize * kGradientSize, -1);
    DiagonalGradient(f, 3, 3, g.data());
    auto at = [&](int r, int c) { return g[r * kGradientSize + c]; };
    EXPECT_EQ(at(0, 0), 13 * 11);  // f[0][0] − f[1][1]
    EXPECT_EQ(at(0, 2), 13 * 7);   // last column: f[0][2] − f[1][1]
    EXPECT_EQ(at(2, 0), 13 * 9);   // last row: f[2][0] − f[1][1]
    EXPECT_EQ(at(2, 2), 13 * 13);  // last element: f[2][2] − f[1][1]
    EXPECT_EQ(at(0, 3), -1);       // nothing past the block
    EXPECT_LE(13 * 19, kEdgeGradient);  // an edge takes a step of 20 levels
    EXPECT_GT(13 * 20, kEdgeGradient);
}

ImageBlock InPixels(const Preview& p) {
    ImageBlock b = p.Block();
    b.stride = p.width;
    return b;
}

// A dark quarter from (sx, sy) on a light grey bed.
Preview DarkQuarter(int32_t w, int32_t h, int32_t sx, int32_t sy) {
    Preview p = FlatPreview(w, h, 220, 1);
    for (int32_t y = sy; y < h; ++y)
        for (int32_t x = sx; x < w; ++x) p.pixels[size_t(y) * w + x] = 30;
    return p;
}

TEST(BlockGradient, ElementsBelongToTheBlocksOwnPixelsWithOrWithoutMargins) {
    const Preview p = DarkQuarter(60, 60, 25, 25);
    EdgeWorkspace work;
    for (auto [x, y] : {std::pair{20, 20}, {0, 20}, {20, 0}}) {
        const BlockNode node = MakeNode(InPixels(p), x, y, 30 - x, 30 - y);
        ASSERT_EQ(BlockGradient(InPixels(p), node, 0, work), 1);
        EXPECT_TRUE(IsEdgePixel(work, 27 - y, 24 - x)) << x << "," << y;  // beside the dark side
        EXPECT_FALSE(IsEdgePixel(work, 27 - y, 22 - x)) << x << "," << y;
        EXPECT_FALSE(IsEdgePixel(work, 27 - y, 27 - x)) << x << "," << y;
    }
}

TEST(BlockGradient, WindowsOutsideThreeToOneHundredHaveNoEdges) {
    const Preview p = DarkQuarter(300, 300, 150, 150);
    const ImageBlock image = InPixels(p);
    EdgeWorkspace work;
    EXPECT_EQ(BlockGradient(image, MakeNode(image, 100, 100, 99, 4), 0, work), 0);
    EXPECT_EQ(BlockGradient(image, MakeNode(image, 100, 100, 4, 99), 0, work), 0);
    EXPECT_EQ(BlockGradient(image, MakeNode(image, 100, 100, 98, 98), 0, work), 1);
    EXPECT_EQ(BlockGradient(image, MakeNode(image, 0, 0, 1, 1), 0, work), 0);
}

TEST(BlockGradient, BlocksThatSpanTheImageTakeNoMarginFromBeyondIt) {
    // Images under six pixels wide hand whole-width blocks to the search.
    EdgeWorkspace work;
    const Preview tall = DarkQuarter(5, 40, 2, 20);
    EXPECT_EQ(BlockGradient(InPixels(tall), MakeNode(InPixels(tall), 0, 10, 5, 20), 0, work), 1);
    EXPECT_TRUE(IsEdgePixel(work, 15, 1));  // pixel (1, 25)
    const Preview wide = DarkQuarter(40, 5, 20, 2);
    EXPECT_EQ(BlockGradient(InPixels(wide), MakeNode(InPixels(wide), 10, 0, 20, 5), 0, work), 1);
    EXPECT_TRUE(IsEdgePixel(work, 1, 15));
}

}  // namespace
}  // namespace tqx::analysis
