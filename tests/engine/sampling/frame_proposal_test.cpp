/*
 * Tests the frame proposed for a target in a preview image. CentredHalf gives the fallback
 * rectangle from integer quarters and halves. ProposeFrame finds a chart in an RGB raster.
 * FrameFromDetection turns a detection's result into a frame or falls back. The images are built
 * in memory: one flat, one with a noisy patch chart on a flat bed.
 */
#include "engine/sampling/frame_proposal.h"

#include "analysis/frame/detection.h"
#include "engine/planes/image_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace tqx::engine {
namespace {

RasterImage Flat(int32_t w, int32_t h, uint8_t value) {
    RasterImage image;
    image.width = w;
    image.height = h;
    // Every row's bytes, padding included, get one value.
    image.pixels.assign(image.RowBytes() * static_cast<size_t>(h), value);
    return image;
}

// A busy chart of random patches on a flat bed.
RasterImage Chart(int32_t w, int32_t h, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RasterImage image = Flat(w, h, 220);
    // A fixed seed makes the chart the same on every run.
    std::mt19937 random(5);
    for (int32_t y = top; y <= bottom; ++y)
        for (int32_t x = left; x <= right; ++x) {
            uint8_t* p = image.Row(y) + 3 * static_cast<size_t>(x);
            // Cells are 12 pixels square with values below 200; adding at most 34 for the channel
            // and 8 of noise keeps each byte under 242, within uint8_t.
            uint8_t cell = static_cast<uint8_t>(((x - left) / 12 * 37 + (y - top) / 12 * 91) % 200);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(cell + c * 17 + random() % 9);
        }
    return image;
}

TEST(FrameProposal, CentredHalfUsesIntegerQuarters) {
    // Left is 425 / 4 = 106 and width 425 / 2 = 212; top is 585 / 4 = 146 and height 585 / 2 =
    // 292.
    base::ViewRect f = CentredHalf(425, 585);
    EXPECT_EQ(f.left, 106);
    EXPECT_EQ(f.right, 106 + 212);
    EXPECT_EQ(f.top, 146);
    EXPECT_EQ(f.bottom, 146 + 292);
}

TEST(FrameProposal, BlankPreviewOrUnusableImageGivesTheCentredHalf) {
    base::ViewRect f = ProposeFrame(Flat(400, 600, 128));
    base::ViewRect half = CentredHalf(400, 600);
    EXPECT_EQ(f.left, half.left);
    EXPECT_EQ(f.bottom, half.bottom);
    RasterImage grey = Flat(400, 600, 128);
    // An image with a single channel falls back to the centred half as well.
    grey.channels = 1;
    EXPECT_EQ(ProposeFrame(grey).right, half.right);
}

TEST(FrameProposal, FindsAChartOnTheBed) {
    base::ViewRect f = ProposeFrame(Chart(424, 584, 60, 100, 360, 320));
    // Each edge may lie within 3 pixels of the painted chart's first or last column or row.
    EXPECT_NEAR(f.left, 60, 3);
    EXPECT_NEAR(f.top, 100, 3);
    EXPECT_NEAR(f.right, 360, 3);
    EXPECT_NEAR(f.bottom, 320, 3);
}

TEST(FrameProposal, WholePreviewOrFailedDetectionGivesTheCentredHalf) {
    // The detection reports its last covered pixels; the frame's edges lie past them.
    const base::ViewRect half = CentredHalf(300, 200);
    auto detected = [](int32_t left, int32_t top, int32_t right, int32_t bottom) {
        analysis::TargetFrame f;
        f.left = left, f.top = top, f.right = right, f.bottom = bottom;
        return f;
    };
    // One past the last covered pixels gives 300 x 200, the whole preview, which falls back.
    EXPECT_EQ(FrameFromDetection(true, detected(0, 0, 299, 199), 300, 200), half);
    EXPECT_EQ(FrameFromDetection(false, detected(10, 10, 100, 100), 300, 200), half);
    // A detection of one pixel at the origin also falls back.
    EXPECT_EQ(FrameFromDetection(true, detected(0, 0, 0, 0), 300, 200), half);
    // Right 298 and bottom 199 become 299 and 200, a frame one column short of the whole width, so
    // it is kept.
    EXPECT_EQ(FrameFromDetection(true, detected(0, 0, 298, 199), 300, 200), (base::ViewRect{0, 0, 299, 200}));
}

}  // namespace
}  // namespace tqx::engine
