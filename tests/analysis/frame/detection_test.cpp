#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "analysis/frame/detection.h"
#include "frame/geometry.h"
#include "test_chart.h"

namespace tqx::analysis {
namespace {

using testing::ChartCorner;
using testing::ChartPlacement;
using testing::ChartPreview;
using testing::Detect;
using testing::Detection;
using testing::FlatPreview;
using testing::Preview;

void ExpectInside(const Detection& d, int32_t w, int32_t h) {
    auto inside = [](int32_t v, int32_t size) { return v >= 0 && v < size; };
    for (const FramePoint& p : d.p) EXPECT_TRUE(inside(p.x, w) && inside(p.y, h)) << p.x << "," << p.y;
    EXPECT_TRUE(inside(d.frame.left, w) && inside(d.frame.right, w));
    EXPECT_TRUE(inside(d.frame.top, h) && inside(d.frame.bottom, h));
}

void ExpectAllZero(const Detection& d) {
    EXPECT_EQ(d.frame.left | d.frame.top | d.frame.right | d.frame.bottom, 0);
    for (const FramePoint& p : d.p) EXPECT_EQ(p.x | p.y, 0);
}

// The frame of an upright chart within 2 pixels of its true sides.
void ExpectFrameNear(const Detection& d, const ChartPlacement& c, int32_t w, int32_t h) {
    EXPECT_NEAR(d.frame.left, c.left, 2);
    EXPECT_NEAR(d.frame.top, c.top, 2);
    EXPECT_NEAR(d.frame.right, std::min(c.left + c.width, w) - 1, 2);
    EXPECT_NEAR(d.frame.bottom, std::min(c.top + c.height, h) - 1, 2);
}

TEST(FindTargetFrame, RejectsOtherBitDepthsWithoutTouchingTheOutputs) {
    Preview p = ChartPreview(60, 80, {10, 10, 40, 60, 0});
    ImageBlock b = p.Block();
    b.bitsPerPixel = 16;
    TargetFrame frame{1, 2, 3, 4};
    FramePoint p0{5, 6}, p1 = p0, p2 = p0, p3 = p0;
    EXPECT_EQ(FindTargetFrame(b, frame, p0, p1, p2, p3), 0);
    EXPECT_EQ(frame.left, 2);
    EXPECT_EQ(p3.y, 6);
}

TEST(FindTargetFrame, RefusesGeometryThatCannotDescribeABuffer) {
    Preview p = ChartPreview(60, 80, {10, 10, 40, 60, 0});
    TargetFrame frame;
    FramePoint p0, p1, p2, p3;
    for (auto spoil : {+[](ImageBlock& b) { b.pixels = nullptr; }, +[](ImageBlock& b) { b.width = 0; },
                       +[](ImageBlock& b) { b.height = -3; }, +[](ImageBlock& b) { b.stride -= 3; },
                       +[](ImageBlock& b) { b.stride += 1; }, +[](ImageBlock& b) { b.stride = -b.stride; }}) {
        ImageBlock b = p.Block();
        spoil(b);
        EXPECT_EQ(FindTargetFrame(b, frame, p0, p1, p2, p3), 0);
    }
}

TEST(FindTargetFrame, FlatImagesGiveAnEmptyFrame) {
    for (uint8_t level : {0, 128, 255}) {
        const Detection d = Detect(FlatPreview(576, 768, level));
        EXPECT_EQ(d.result, 1);
        ExpectAllZero(d);
    }
}

struct UprightCase {
    int32_t width, height;
    ChartPlacement chart;
};

class UprightChart : public ::testing::TestWithParam<UprightCase> {};

// Corners that split alike at the first halving: the points are the four
// corners of the chart, the frame its sides.
TEST_P(UprightChart, FramesTheChartWithinTwoPixels) {
    const UprightCase& k = GetParam();
    const Detection d = Detect(ChartPreview(k.width, k.height, k.chart));
    ASSERT_EQ(d.result, 1);
    ExpectFrameNear(d, k.chart, k.width, k.height);
    ExpectInside(d, k.width, k.height);
    EXPECT_NEAR(d.p[0].x, d.frame.left, 1);
    EXPECT_NEAR(d.p[0].y, d.frame.top, 1);
    EXPECT_NEAR(d.p[2].x, d.frame.right, 1);
    EXPECT_NEAR(d.p[2].y, d.frame.bottom, 1);
}

INSTANTIATE_TEST_SUITE_P(
    PositionsAndSizes, UprightChart,
    ::testing::Values(UprightCase{576, 768, {100, 120, 300, 400, 0}},
                      UprightCase{576, 768, {50, 60, 450, 600, 0}},
                      UprightCase{576, 768, {200, 300, 200, 250, 0}},
                      UprightCase{400, 300, {40, 30, 320, 240, 0}},
                      // sizes that leave remainders of W/6 and H/8
                      UprightCase{580, 773, {101, 131, 331, 403, 0}},
                      UprightCase{437, 605, {60, 77, 301, 409, 0}},
                      // touching the top-left and the bottom-right border
                      UprightCase{576, 768, {0, 0, 300, 400, 0}},
                      UprightCase{576, 768, {250, 300, 326, 468, 0}},
                      // filling the image
                      UprightCase{576, 768, {0, 0, 576, 768, 0}},
                      // cells of 10 × 10 pixels: corner cells that need no halving
                      UprightCase{60, 80, {12, 12, 36, 56, 0}}));

TEST(FindTargetFrame, ChartInOneGridColumnUsesTheSideSearch) {
    // Column 0 alone holds texture: the top and bottom lists start from one
    // cell each and the frame still follows the chart.
    const ChartPlacement chart{10, 100, 60, 500, 0};
    const Detection d = Detect(ChartPreview(576, 768, chart));
    ASSERT_EQ(d.result, 1);
    ExpectFrameNear(d, chart, 576, 768);
    ExpectInside(d, 576, 768);
}

TEST(FindTargetFrame, ReadsGreyPreviewsAndSkipsRowPadding) {
    const ChartPlacement chart{100, 120, 300, 400, 0};
    ExpectFrameNear(Detect(ChartPreview(576, 768, chart, 1)), chart, 576, 768);

    const Preview tight = ChartPreview(576, 768, chart);
    const size_t row = 576 * 3, paddedRow = row + 12;
    std::vector<uint8_t> padded(paddedRow * 768, 0);
    for (size_t y = 0; y < 768; ++y) std::copy_n(&tight.pixels[y * row], row, &padded[y * paddedRow]);
    ImageBlock b = tight.Block();
    b.stride = static_cast<int32_t>(paddedRow);
    b.pixels = padded.data();
    Detection d;
    d.result = FindTargetFrame(b, d.frame, d.p[0], d.p[1], d.p[2], d.p[3]);
    ExpectFrameNear(d, chart, 576, 768);
}

struct TurnedCase {
    double degrees;
    int32_t top;
    bool checkPoints;  // placed so that the corner cells split differently at once
};

class TurnedChart : public ::testing::TestWithParam<TurnedCase> {};

// A chart turned by a few degrees: leftmost, topmost, rightmost and
// bottommost points, the best corner squared and its opposite rebuilt.
TEST_P(TurnedChart, FindsTheExtremePointsAndSquaresThem) {
    const TurnedCase& turned = GetParam();
    const ChartPlacement chart{120, turned.top, 320, 420, turned.degrees};
    const Detection d = Detect(ChartPreview(576, 768, chart));
    ASSERT_EQ(d.result, 1);
    ExpectInside(d, 576, 768);
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) ChartCorner(chart, i, x[i], y[i]);
    const double left = std::min({x[0], x[1], x[2], x[3]}), right = std::max({x[0], x[1], x[2], x[3]});
    const double top = std::min({y[0], y[1], y[2], y[3]}), bottom = std::max({y[0], y[1], y[2], y[3]});
    EXPECT_NEAR(d.frame.left, left, 2.5);
    EXPECT_NEAR(d.frame.right, right, 2.5);
    EXPECT_NEAR(d.frame.top, top, 2.5);
    EXPECT_NEAR(d.frame.bottom, bottom, 2.5);

    // Turned clockwise the top-left corner is topmost; anticlockwise it is
    // leftmost. Each point lies near its corner of the chart.
    const int shift = turned.degrees > 0 ? 3 : 0;
    for (int i = 0; turned.checkPoints && i < 4; ++i) {
        const int corner = (i + shift) % 4;
        EXPECT_NEAR(d.p[i].x, x[corner], 15) << "point " << i;
        EXPECT_NEAR(d.p[i].y, y[corner], 15) << "point " << i;
    }

    int best = -1;
    for (int k = 0; k < 4; ++k) {
        const FramePoint a = d.p[(k + 3) % 4], c = d.p[k], b = d.p[(k + 1) % 4];
        const double dot = double(a.x - c.x) * (b.x - c.x) + double(a.y - c.y) * (b.y - c.y);
        const double norm = std::hypot(a.x - c.x, a.y - c.y) * std::hypot(b.x - c.x, b.y - c.y);
        if (std::fabs(dot / norm) < 0.01) {  // within about half a degree of square
            const FramePoint o = d.p[(k + 2) % 4];
            if (std::abs(o.x - (a.x + b.x - c.x)) <= 1 && std::abs(o.y - (a.y + b.y - c.y)) <= 1) {
                best = k;
            }
        }
    }
    EXPECT_GE(best, 0) << "no square corner with its opposite at A + B - C";
}

// The unchecked placements let the corner cells split alike at the first
// halving although the chart is turned: the side search must still follow.
INSTANTIATE_TEST_SUITE_P(
    OneToFiveDegrees, TurnedChart,
    ::testing::Values(TurnedCase{1.0, 141, true}, TurnedCase{2.0, 141, true},
                      TurnedCase{3.0, 141, true}, TurnedCase{5.0, 141, true},
                      TurnedCase{-1.5, 141, true}, TurnedCase{-3.0, 141, true},
                      TurnedCase{-5.0, 141, true}, TurnedCase{1.0, 150, false},
                      TurnedCase{2.0, 150, false}, TurnedCase{5.0, 130, false},
                      TurnedCase{-5.0, 170, false}, TurnedCase{-3.0, 200, false}));

TEST(FindTargetFrame, RefinesSidesWhoseBlocksStraddleTheSmallSize) {
    // 474 × 656 halves into blocks of 20 × 20 and 21 × 20 pixels, on either
    // side of the 400-pixel limit; all of them must reach the side search.
    const ChartPlacement chart{94, 109, 237, 328, 3.0};
    const Detection d = Detect(ChartPreview(474, 656, chart));
    double x[4], y[4];
    for (int i = 0; i < 4; ++i) ChartCorner(chart, i, x[i], y[i]);
    EXPECT_NEAR(d.frame.left, x[3], 2.5);
    EXPECT_NEAR(d.frame.top, y[0], 2.5);
    EXPECT_NEAR(d.frame.right, x[1], 2.5);
    EXPECT_NEAR(d.frame.bottom, y[2], 2.5);
}

// Whatever the picture, the result is defined and every point lies inside.
TEST(FindTargetFrame, DegenerateImagesGiveDefinedResults) {
    std::vector<Preview> previews;
    previews.push_back(FlatPreview(1, 1, 7));
    previews.push_back(ChartPreview(11, 15, {0, 0, 11, 15, 0}));
    previews.push_back(ChartPreview(100000, 1, {0, 0, 100000, 1, 0}));
    previews.push_back(ChartPreview(1, 5000, {0, 0, 1, 5000, 0}));
    previews.push_back(ChartPreview(5, 900, {1, 100, 4, 700, 0}));
    previews.push_back(ChartPreview(700, 17, {100, 0, 500, 17, 0}));
    Preview noise = FlatPreview(300, 400, 0);
    uint32_t s = 99;
    for (auto& v : noise.pixels) v = static_cast<uint8_t>((s = s * 1103515245u + 12345u) >> 23);
    previews.push_back(noise);
    for (const Preview& p : previews) {
        const Detection d = Detect(p);
        EXPECT_EQ(d.result, 1) << p.width << "x" << p.height;
        ExpectInside(d, p.width, p.height);
    }
}

}  // namespace
}  // namespace tqx::analysis
