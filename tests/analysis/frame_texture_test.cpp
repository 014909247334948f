/*
 * Tests the texture checks. IsTexturedBlock must tell chart patches from a flat bed and from
 * scattered dust at kTextureThreshold. TestQuadrants reports textured quadrants in the sequence an
 * order selects, and QuadrantOf splits a block with the odd pixel going right and down. Blocks
 * come from synthetic previews through InPixels.
 */
#include <gtest/gtest.h>

#include <vector>

#include "analysis/frame_texture.h"
#include "frame_test_chart.h"

namespace tqx::analysis {
namespace {

using testing::ChartPlacement;
using testing::ChartPreview;
using testing::FlatPreview;
using testing::Preview;

// Copies the preview's block with its stride replaced by the image width in pixels.
ImageBlock InPixels(const Preview& p) {
    ImageBlock b = p.Block();
    b.stride = p.width;
    return b;
}

TEST(IsTexturedBlock, TellsPatchesFromBedAndDust) {
    const Preview flat = FlatPreview(40, 40, 128);
    EXPECT_EQ(IsTexturedBlock(InPixels(flat), kTextureThreshold), 0);

    const Preview chart = ChartPreview(40, 40, {0, 0, 40, 40, 0});
    EXPECT_EQ(IsTexturedBlock(InPixels(chart), kTextureThreshold), 1);

    // Isolated bright specks give a large raw variance that the filter removes.
    Preview dusty = FlatPreview(40, 40, 128);
    for (int i = 0; i < 40; i += 5) {
        // Eight specks lie on the diagonal, one every fifth pixel, set to 255 in all three
        // channels.
        for (int c = 0; c < 3; ++c) dusty.pixels[(static_cast<size_t>(i) * 40 + i) * 3 + c] = 255;
    }
    EXPECT_EQ(IsTexturedBlock(InPixels(dusty), kTextureThreshold), 0);
}

TEST(IsTexturedBlock, ThresholdIsReachedAtVarianceThirtySix) {
    // Columns alternating 6 apart in pairs: the variance is 36 exactly, raw
    // and filtered alike (the filter keeps vertical stripes two wide).
    auto stripes = [](uint8_t step) {
        Preview p = FlatPreview(16, 16, 0, 1);
        for (int y = 0; y < 16; ++y) {
            // Pairs of columns alternate between 100 − step and 100 + step, so the mean is 100 and
            // the variance is step²: 36 for step 6, 25 for step 5.
            for (int x = 0; x < 16; ++x) p.pixels[y * 16 + x] = (x / 2) % 2 ? 100 + step : 100 - step;
        }
        return p;
    };
    EXPECT_EQ(IsTexturedBlock(InPixels(stripes(6)), kTextureThreshold), 1);
    EXPECT_EQ(IsTexturedBlock(InPixels(stripes(5)), kTextureThreshold), 0);
}

TEST(IsTexturedBlock, BlocksUnderThreeByThreeAreNotTextured) {
    const Preview chart = ChartPreview(16, 16, {0, 0, 16, 16, 0});
    ImageBlock b = InPixels(chart);
    b.width = 2;
    // Two columns fall below the minimum even on a full chart, and a zero height likewise answers
    // 0.
    EXPECT_EQ(IsTexturedBlock(b, kTextureThreshold), 0);
    b.width = 16;
    b.height = 0;
    EXPECT_EQ(IsTexturedBlock(b, kTextureThreshold), 0);
}

// A 40 × 40 block whose texture sits in the quadrants named by mask.
BlockNode BlockWithTexturedQuadrants(Preview& p, int mask) {
    // The preview is replaced, and the returned node points into its pixels, so the caller's
    // Preview must outlive that node.
    p = FlatPreview(40, 40, 200);
    if (mask & kMaskTopLeft) testing::DrawChart(p, {0, 0, 20, 20, 0});
    if (mask & kMaskTopRight) testing::DrawChart(p, {20, 0, 20, 20, 0});
    if (mask & kMaskBottomLeft) testing::DrawChart(p, {0, 20, 20, 20, 0});
    if (mask & kMaskBottomRight) testing::DrawChart(p, {20, 20, 20, 20, 0});
    return MakeNode(InPixels(p), 0, 0, 40, 40);
}

TEST(TestQuadrants, CornerOrdersReportTheFirstTexturedQuadrantOfTheirSequence) {
    Preview p;
    // Mask 0x1111 is the case where every quadrant carries a chart; orders 1 to 4 then each report
    // a different first corner.
    const BlockNode all = BlockWithTexturedQuadrants(p, 0x1111);
    EXPECT_EQ(TestQuadrants(all, 1, kTextureThreshold), kTopLeft);
    EXPECT_EQ(TestQuadrants(all, 2, kTextureThreshold), kTopRight);
    EXPECT_EQ(TestQuadrants(all, 3, kTextureThreshold), kBottomLeft);
    EXPECT_EQ(TestQuadrants(all, 4, kTextureThreshold), kBottomRight);

    Preview q;
    const BlockNode lowerRight = BlockWithTexturedQuadrants(q, kMaskBottomRight);
    // With only the bottom-right quadrant textured, every corner order reaches it; an untextured
    // block and order 9 both answer 0.
    for (int order = 1; order <= 4; ++order) {
        EXPECT_EQ(TestQuadrants(lowerRight, order, kTextureThreshold), kBottomRight) << order;
    }
    Preview r;
    EXPECT_EQ(TestQuadrants(BlockWithTexturedQuadrants(r, 0), 1, kTextureThreshold), 0);
    EXPECT_EQ(TestQuadrants(lowerRight, 9, kTextureThreshold), 0);
}

TEST(TestQuadrants, SideOrdersNeverMixTheTwoHalves) {
    Preview p;
    const BlockNode all = BlockWithTexturedQuadrants(p, 0x1111);
    EXPECT_EQ(TestQuadrants(all, 5, kTextureThreshold), kMaskTopLeft | kMaskBottomLeft);
    EXPECT_EQ(TestQuadrants(all, 6, kTextureThreshold), kMaskTopRight | kMaskBottomRight);
    EXPECT_EQ(TestQuadrants(all, 7, kTextureThreshold), kMaskTopLeft | kMaskTopRight);
    EXPECT_EQ(TestQuadrants(all, 8, kTextureThreshold), kMaskBottomLeft | kMaskBottomRight);

    Preview q;
    const BlockNode rightHalf = BlockWithTexturedQuadrants(q, kMaskTopRight | kMaskBottomRight);
    // Order 5 gives the left half's textured quadrants, or the right half's when the left has
    // none; orders 7 and 8 keep to the top or the bottom half.
    EXPECT_EQ(TestQuadrants(rightHalf, 5, kTextureThreshold), kMaskTopRight | kMaskBottomRight);
    EXPECT_EQ(TestQuadrants(rightHalf, 7, kTextureThreshold), kMaskTopRight);
    EXPECT_EQ(TestQuadrants(rightHalf, 8, kTextureThreshold), kMaskBottomRight);
}

TEST(TestQuadrants, OddSizesGiveTheOddPixelToTheRightAndLowerHalves) {
    Preview p = FlatPreview(41, 23, 0);
    const BlockNode node = MakeNode(InPixels(p), 3, 2, 37, 21);
    const BlockNode br = QuadrantOf(node, kBottomRight);
    EXPECT_EQ(br.x, 3 + 18);
    EXPECT_EQ(br.y, 2 + 10);
    EXPECT_EQ(br.block.width, 19);
    EXPECT_EQ(br.block.height, 11);
    // The bottom-right quadrant starts 18 columns and 10 rows in, at image pixel (21, 12), with
    // three samples a pixel in rows 41 pixels long.
    EXPECT_EQ(br.block.pixels, p.pixels.data() + (12 * 41 + 21) * 3);
    const BlockNode tl = QuadrantOf(node, kTopLeft);
    EXPECT_EQ(tl.block.width, 18);
    EXPECT_EQ(tl.block.height, 10);
}

}  // namespace
}  // namespace tqx::analysis
