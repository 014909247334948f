#include <gtest/gtest.h>

#include <cmath>

#include "frame/geometry.h"

namespace tqx::analysis {
namespace {

TEST(RightAngleDeviation, AcceptsOnlyAnglesWithinTwoDegreesOfSquare) {
    EXPECT_NEAR(RightAngleDeviation({10, 0}, {0, 0}, {0, 10}), 0.0, 1e-9);
    EXPECT_NEAR(RightAngleDeviation({100, 0}, {0, 0}, {3, 100}), std::atan(0.03), 1e-9);  // 1.7°
    EXPECT_EQ(RightAngleDeviation({100, 0}, {0, 0}, {4, 100}), kNotSquare);               // 2.3°
    EXPECT_EQ(RightAngleDeviation({100, 0}, {0, 0}, {-200, 1}), kNotSquare);
    EXPECT_EQ(RightAngleDeviation({0, 0}, {0, 0}, {0, 10}), kNotSquare);  // zero side
}

TEST(SnapToPerpendicular, MovesTheCornerToTheFootOfThePerpendicular) {
    FramePoint c{10, 200};
    SnapToPerpendicular({10, 0}, c, {300, 205});  // vertical side: c takes b's row
    EXPECT_EQ(c.y, 205);
    c = {200, 10};
    SnapToPerpendicular({0, 10}, c, {196, 300});  // horizontal side: b's column
    EXPECT_EQ(c.x, 196);

    // Side of slope 1/20 from (0, 0); the foot from (100, 100) lies at
    // x = 105 / (1 + 1/400), y = x / 20.
    c = {200, 10};
    SnapToPerpendicular({0, 0}, c, {100, 100});
    const double x = 105.0 / (1.0 + 1.0 / 400.0);
    EXPECT_EQ(c.x, static_cast<int32_t>(x));
    EXPECT_EQ(c.y, static_cast<int32_t>(x / 20.0));

    c = {10, 1};  // a foot left of the image is stored as 0
    SnapToPerpendicular({0, 0}, c, {-50, 0});
    EXPECT_EQ(c.x, 0);
}

TEST(CompleteParallelogram, RebuildsTheOppositeCorner) {
    FramePoint d{};
    CompleteParallelogram({10, 300}, {20, 100}, {400, 119}, d);
    EXPECT_NEAR(d.x, 10 + 400 - 20, 1);
    EXPECT_NEAR(d.y, 300 + 119 - 100, 1);
    CompleteParallelogram({20, 300}, {20, 100}, {400, 100}, d);  // axis-aligned corner
    EXPECT_EQ(d.x, 400);
    EXPECT_EQ(d.y, 300);
}

TEST(SquareFramePoints, SquaresTheBestCornerAndKeepsTheRebuiltOneInside) {
    // The top-right corner was found 3 pixels too far out: the square
    // top-left corner is kept and the bottom-right rebuilt from it.
    FramePoints pts{FramePoint{0, 0}, {1003, 0}, {1000, 500}, {0, 500}};
    ASSERT_TRUE(SquareFramePoints(pts, 1010, 600));
    EXPECT_EQ(pts[2].x, 1003);
    EXPECT_EQ(pts[2].y, 500);
    FramePoints small{FramePoint{0, 0}, {1003, 0}, {1000, 500}, {0, 500}};
    ASSERT_TRUE(SquareFramePoints(small, 1001, 501));
    EXPECT_EQ(small[2].x, 1000);

    FramePoints skew{FramePoint{0, 0}, {100, 30}, {130, 130}, {30, 100}};
    EXPECT_FALSE(SquareFramePoints(skew, 200, 200));
    for (const FramePoint& p : skew) EXPECT_EQ(p.x | p.y, 0);
}

}  // namespace
}  // namespace tqx::analysis
