/*
 * Tests how IsTexturedBlock tells a patterned block from a flat one, and how TestQuadrants chooses
 * quadrants of a block. The blocks come from generated previews: flat beds, chart patches,
 * diagonal specks and two-pixel stripes. Quadrants redraws a 40 × 40 preview with chart texture in
 * chosen 20 × 20 quadrants and wraps it in a node for TestQuadrants. Orders 1–4 return a single
 * corner, while orders 5–8 return the mask of one half.
 */
#include <gtest/gtest.h>

#include "frame/texture.h"
#include "test_chart.h"

namespace tqx::analysis {
namespace {

using testing::ChartPreview;
using testing::FlatPreview;
using testing::Preview;

// Counts the stride in pixels rather than in bytes as Preview::Block does.
ImageBlock InPixels(const Preview& p) {
    ImageBlock b = p.Block();
    b.stride = p.width;
    return b;
}

TEST(IsTexturedBlock, TellsPatchesFromBedDustAndSlivers) {
    // A flat block scores 0, while a chart filling the block scores 1.
    EXPECT_EQ(IsTexturedBlock(InPixels(FlatPreview(40, 40, 128)), kTextureThreshold), 0);
    const Preview chart = ChartPreview(40, 40, {0, 0, 40, 40, 0});
    EXPECT_EQ(IsTexturedBlock(InPixels(chart), kTextureThreshold), 1);

    // Isolated specks give a large raw variance that the filter removes.
    Preview dusty = FlatPreview(40, 40, 128);
    // Sets the green channel to 255 on eight diagonal pixels, (0,0), (5,5) and so on up to
    // (35,35), with the flat bed around them.
    for (int i = 0; i < 40; i += 5) dusty.pixels[(size_t(i) * 40 + i) * 3 + 1] = 255;
    EXPECT_EQ(IsTexturedBlock(InPixels(dusty), kTextureThreshold), 0);

    // A block only two pixels wide is refused whatever its content.
    ImageBlock sliver = InPixels(chart);
    sliver.width = 2;
    EXPECT_EQ(IsTexturedBlock(sliver, kTextureThreshold), 0);
}

TEST(IsTexturedBlock, ThresholdIsReachedAtVarianceThirtySix) {
    // Stripes two pixels wide survive the filter; levels 100 ± step give a
    // variance of step².
    auto stripes = [](int step) {
        Preview p = FlatPreview(16, 16, 0, 1);
        // i % 16 / 2 numbers column pairs 0–7, and % 2 alternates them. Half the pixels are 100 +
        // step and half 100 − step, so the mean is 100 and the variance is step²: 36 passes the
        // threshold and 25 does not.
        for (int i = 0; i < 256; ++i) p.pixels[i] = static_cast<uint8_t>((i % 16 / 2) % 2 ? 100 + step : 100 - step);
        return p;
    };
    EXPECT_EQ(IsTexturedBlock(InPixels(stripes(6)), kTextureThreshold), 1);
    EXPECT_EQ(IsTexturedBlock(InPixels(stripes(5)), kTextureThreshold), 0);
}

// A 40 × 40 block whose texture sits in the quadrants named by mask.
BlockNode Quadrants(Preview& p, int mask) {
    // The bed is level 200. Quadrant i is drawn at (20·(i % 2), 20·(i / 2)): i = 1 is top-right at
    // (20, 0) and i = 2 is bottom-left at (0, 20).
    p = FlatPreview(40, 40, 200);
    const int bits[4] = {kMaskTopLeft, kMaskTopRight, kMaskBottomLeft, kMaskBottomRight};
    for (int i = 0; i < 4; ++i)
        if (mask & bits[i]) testing::DrawChart(p, {20 * (i % 2), 20 * (i / 2), 20, 20, 0});
    return MakeNode(InPixels(p), 0, 0, 40, 40);
}

TEST(TestQuadrants, CornerOrdersStopAtTheFirstTexturedQuadrantOfTheirSequence) {
    Preview p, q;
    const BlockNode all = Quadrants(p, 0x1111);
    const BlockNode lowerRight = Quadrants(q, kMaskBottomRight);
    for (int order = 1; order <= 4; ++order) {
        // With every quadrant textured, orders 1–4 each return their own number. With only the
        // bottom-right quadrant textured, every order ends at kBottomRight.
        EXPECT_EQ(TestQuadrants(all, order, kTextureThreshold), order);  // each its own corner first
        EXPECT_EQ(TestQuadrants(lowerRight, order, kTextureThreshold), kBottomRight);
    }
    Preview r;
    // A block with no textured quadrant gives 0.
    EXPECT_EQ(TestQuadrants(Quadrants(r, 0), 1, kTextureThreshold), 0);
}

TEST(TestQuadrants, SideOrdersPreferTheOuterHalfAndNeverMixHalves) {
    Preview p, q;
    const BlockNode all = Quadrants(p, 0x1111);
    // Orders 5, 6, 7 and 8 return the left, right, top and bottom half as two quadrant bits.
    EXPECT_EQ(TestQuadrants(all, 5, kTextureThreshold), kMaskTopLeft | kMaskBottomLeft);
    EXPECT_EQ(TestQuadrants(all, 6, kTextureThreshold), kMaskTopRight | kMaskBottomRight);
    EXPECT_EQ(TestQuadrants(all, 7, kTextureThreshold), kMaskTopLeft | kMaskTopRight);
    EXPECT_EQ(TestQuadrants(all, 8, kTextureThreshold), kMaskBottomLeft | kMaskBottomRight);
    const BlockNode rightHalf = Quadrants(q, kMaskTopRight | kMaskBottomRight);
    // When only the right half is textured, order 5 returns the right half. Order 7 returns only
    // the top-right quadrant, not both quadrants of that half.
    EXPECT_EQ(TestQuadrants(rightHalf, 5, kTextureThreshold), kMaskTopRight | kMaskBottomRight);
    EXPECT_EQ(TestQuadrants(rightHalf, 7, kTextureThreshold), kMaskTopRight);
}

}  // namespace
}  // namespace tqx::analysis
