#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_gradient.h"
#include "frame_test_chart.h"

namespace tqx::analysis {
namespace {

using testing::FlatPreview;
using testing::Preview;

int32_t At(const std::vector<int32_t>& g, int r, int c) { return g[r * kGradientSize + c]; }

TEST(DiagonalGradient, LooksDownTheDiagonalAndBackAlongTheOtherAtTheEnds) {
    // 3 × 3 values f[r][c] = 10·r + c² make every diagonal difference distinct.
    const uint8_t f[9] = {0, 1, 4, 10, 11, 14, 20, 21, 24};
    std::vector<int32_t> g(kGradientSize * kGradientSize, -1);
    DiagonalGradient(f, 3, 3, g.data());
    EXPECT_EQ(At(g, 0, 0), 13 * 11);            // f[0][0] − f[1][1]
    EXPECT_EQ(At(g, 0, 1), 13 * 13);            // f[0][1] − f[1][2]
    EXPECT_EQ(At(g, 0, 2), 13 * 7);             // last column: f[0][2] − f[1][1]
    EXPECT_EQ(At(g, 2, 0), 13 * 9);             // last row: f[2][0] − f[1][1]
    EXPECT_EQ(At(g, 2, 1), 13 * 7);             // f[2][1] − f[1][2]
    EXPECT_EQ(At(g, 2, 2), 13 * 13);            // corner: f[2][2] − f[1][1]
    EXPECT_EQ(At(g, 0, 3), -1);                 // nothing written past the block
}

TEST(DiagonalGradient, EdgePixelsStartAtTwentyLevels) {
    const uint8_t step19[4] = {0, 0, 0, 19};
    const uint8_t step20[4] = {0, 0, 0, 20};
    std::vector<int32_t> g(kGradientSize * kGradientSize);
    EdgeWorkspace work;
    DiagonalGradient(step19, 2, 2, work.gradient.data());
    EXPECT_FALSE(IsEdgePixel(work, 0, 0));
    DiagonalGradient(step20, 2, 2, work.gradient.data());
    EXPECT_TRUE(IsEdgePixel(work, 0, 0));
}

ImageBlock InPixels(const Preview& p) {
    ImageBlock b = p.Block();
    b.stride = p.width;
    return b;
}

// A dark square from (sx, sy) on a light bed: the diagonal step sits on the
// pixel just above-left of the square's corner and along its left and top.
Preview SquareOnBed(int32_t w, int32_t h, int32_t sx, int32_t sy) {
    Preview p = FlatPreview(w, h, 220, 1);
    for (int32_t y = sy; y < h; ++y)
        for (int32_t x = sx; x < w; ++x) p.pixels[static_cast<size_t>(y) * w + x] = 30;
    return p;
}

TEST(BlockGradient, ElementsBelongToTheBlocksOwnPixelsWithOrWithoutMargins) {
    const Preview p = SquareOnBed(60, 60, 25, 25);
    EdgeWorkspace work;
    for (auto [x, y] : {std::pair{20, 20}, {0, 20}, {20, 0}}) {
        const int32_t w = 10 + (20 - x), h = 10 + (20 - y);  // all reach pixel 29
        const BlockNode node = MakeNode(InPixels(p), x, y, w, h);
        ASSERT_EQ(BlockGradient(InPixels(p), node, 0, work), 1);
        EXPECT_TRUE(IsEdgePixel(work, 27 - y, 24 - x)) << x << "," << y;  // on the square's left side
        EXPECT_FALSE(IsEdgePixel(work, 27 - y, 22 - x)) << x << "," << y;
        EXPECT_FALSE(IsEdgePixel(work, 27 - y, 27 - x)) << x << "," << y;  // inside
    }
}

TEST(BlockGradient, WindowsOverOneHundredOrUnderThreeHaveNoGradient) {
    const Preview p = SquareOnBed(300, 300, 150, 150);
    EdgeWorkspace work;
    EXPECT_EQ(BlockGradient(InPixels(p), MakeNode(InPixels(p), 100, 100, 99, 4), 0, work), 0);
    EXPECT_EQ(BlockGradient(InPixels(p), MakeNode(InPixels(p), 100, 100, 4, 99), 0, work), 0);
    EXPECT_EQ(BlockGradient(InPixels(p), MakeNode(InPixels(p), 100, 100, 98, 98), 0, work), 1);
    EXPECT_EQ(BlockGradient(InPixels(p), MakeNode(InPixels(p), 0, 0, 1, 1), 0, work), 0);
}

TEST(BlockGradient, BlocksThatSpanTheImageStayInsideIt) {
    // Images narrower than six pixels hand whole-width blocks to the search;
    // the window must not take a margin from beyond the last column.
    Preview p = SquareOnBed(5, 40, 2, 20);
    EdgeWorkspace work;
    EXPECT_EQ(BlockGradient(InPixels(p), MakeNode(InPixels(p), 0, 10, 5, 20), 0, work), 1);
    EXPECT_TRUE(IsEdgePixel(work, 15, 1));  // pixel (1, 25) beside the square
    Preview q = SquareOnBed(40, 5, 20, 2);
    EXPECT_EQ(BlockGradient(InPixels(q), MakeNode(InPixels(q), 10, 0, 20, 5), 0, work), 1);
    EXPECT_TRUE(IsEdgePixel(work, 1, 15));
}

}  // namespace
}  // namespace tqx::analysis
