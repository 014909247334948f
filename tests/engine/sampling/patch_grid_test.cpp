/*
 * Checks the geometry that turns three registration marks into patch and gray-step positions.
 * MeasureGrid takes the row length W and column height H, and their angles, from UL, UR and BR.
 * PatchCentre and NeutralCentre step along these at W/23 and H/13 a pitch. ComputePatchCentres,
 * WindowInside and SamplingAreaInside build on these positions to fill an overlay and to test
 * whether the 10 by 10 sampling windows of a layout lie inside the image. The cases pin down
 * truncation toward zero, clamping to the 32-bit range, mark order, and which columns each entry
 * count samples.
 */
#include "engine/sampling/patch_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace tqx::engine {
namespace {

// Only size and marks are set and no pixel plane, which is all the geometry functions read.
TargetImage BlankImage(uint16_t width, uint16_t height, RegistrationMarks marks) {
    TargetImage image;
    image.width = width;
    image.height = height;
    image.marks = marks;
    return image;
}

// UL (100, 200), W = 2300, H = 1300: one pitch is 100 pixels both ways.
const RegistrationMarks kSquareMarks{{100, 200}, {2400, 200}, {2400, 1500}};

TEST(PatchGridTest, AxisAlignedMarksPutPatchesOnWholePitches) {
    const GridGeometry grid = MeasureGrid(kSquareMarks);
    EXPECT_DOUBLE_EQ(grid.W, 2300.0);
    EXPECT_DOUBLE_EQ(grid.H, 1300.0);
    // Patch (1, 1) sits one pitch right of and below UL: (100 + 100, 200 + 100); patch (12, 22) is
    // (100 + 22·100, 200 + 12·100).
    EXPECT_EQ(PatchCentre(grid, kSquareMarks, 1, 1), (base::PixelPoint{200, 300}));
    EXPECT_EQ(PatchCentre(grid, kSquareMarks, 12, 22), (base::PixelPoint{2300, 1400}));
    // Gray steps sit on whole pitches 0 to 23 across from UL.x and 14.5 pitches below UL: 200 +
    // 14.5·100 = 1650.
    EXPECT_EQ(NeutralCentre(grid, kSquareMarks, 0), (base::PixelPoint{100, 1650}));
    EXPECT_EQ(NeutralCentre(grid, kSquareMarks, 23), (base::PixelPoint{2400, 1650}));
}

TEST(PatchGridTest, CoordinatesAreTruncatedTowardZeroAlsoBelowZero) {
    // Only W is set; the row step reads nothing else.
    GridGeometry grid;
    grid.W = 230.0;  // ten pixels a pitch along a row
    const double angle = 200.0 * std::numbers::pi / 180.0;  // offset (-9.40, -3.42)
    // From (100, 50) the point is (90.60, 46.58), which truncates to (90, 46).
    EXPECT_EQ(GridPoint(grid, GridStep::AlongRow, {100, 50}, angle, 1), (base::PixelPoint{90, 46}));
    // From (5, 2) the point is (-4.40, -1.42); truncation toward zero gives (-4, -1), where
    // flooring would give (-5, -2).
    EXPECT_EQ(GridPoint(grid, GridStep::AlongRow, {5, 2}, angle, 1), (base::PixelPoint{-4, -1}));
    grid.H = 130.0;  // the column step divides by 13
    // 2.5 steps of 130/13 = 10 along 90 degrees give (about 0, 25).
    EXPECT_EQ(GridPoint(grid, GridStep::AlongColumn, {0, 0}, std::numbers::pi / 2, 2.5), (base::PixelPoint{0, 25}));
}

// A slanted target: the row origin is truncated before the row step is added.
TEST(PatchGridTest, SlantedMarksGiveSlantedRowsAndColumns) {
    // UR is 40 pixels lower than UL, so rows fall to the right; BR is 23 pixels left of UR, so
    // columns lean left.
    const RegistrationMarks marks{{200, 100}, {2500, 140}, {2477, 1440}};
    const GridGeometry grid = MeasureGrid(marks);
    const base::PixelPoint first = PatchCentre(grid, marks, 1, 1);
    const base::PixelPoint rowEnd = PatchCentre(grid, marks, 1, 22);
    const base::PixelPoint columnEnd = PatchCentre(grid, marks, 12, 1);
    EXPECT_GT(rowEnd.y, first.y) << "rows descend to the right";
    EXPECT_LT(columnEnd.x, first.x) << "columns lean to the left";

    const double ux = std::cos(grid.columnAngle) * grid.H / 13.0, uy = std::sin(grid.columnAngle) * grid.H / 13.0;
    const double vx = std::cos(grid.rowAngle) * grid.W / 23.0, vy = std::sin(grid.rowAngle) * grid.W / 23.0;
    // The expected centre of patch (3, 7): three column steps from UL, truncated to whole pixels,
    // then seven row steps from there, truncated again.
    const int ox = static_cast<int>(200 + 3 * ux), oy = static_cast<int>(100 + 3 * uy);
    EXPECT_EQ(PatchCentre(grid, marks, 3, 7),
              (base::PixelPoint{static_cast<int>(ox + 7 * vx), static_cast<int>(oy + 7 * vy)}));
}

TEST(PatchGridTest, OverlayHoldsEveryCentreAndAnEighthPitchMarker) {
    const TargetImage image = BlankImage(2600, 1800, kSquareMarks);
    PatchOverlay overlay;
    ASSERT_TRUE(ComputePatchCentres(image, overlay));
    // 184 and 104 are eight times 23 and 13, so the marker is an eighth of a pitch, truncated.
    EXPECT_EQ(overlay.markerSize, 12);  // min(2300 / 184, 1300 / 104) = min(12.5, 12.5)
    EXPECT_EQ(overlay.grid[0][0], (base::PixelPoint{200, 300}));
    // The overlay is indexed [row - 1][column - 1]; [7][21] is row 8, column 22, at (100 + 2200,
    // 200 + 800).
    EXPECT_EQ(overlay.grid[7][21], (base::PixelPoint{2300, 1000})) << "columns 20-22 are there whatever the layout";
    EXPECT_EQ(overlay.neutrals[23], (base::PixelPoint{2400, 1650}));
}

TEST(PatchGridTest, OverlayReportsCentresOutsideTheImage) {
    // The gray row's centres land on y 1650, one past the last pixel row 1649.
    const TargetImage image = BlankImage(2600, 1650, kSquareMarks);  // gray row on the last row + 1
    PatchOverlay overlay;
    EXPECT_FALSE(ComputePatchCentres(image, overlay));
    // The false return does not stop the overlay from being filled.
    EXPECT_EQ(overlay.grid[11][21], (base::PixelPoint{2300, 1400})) << "the centres are still stored";
}

TEST(PatchGridTest, MisorderedMarksComputeNoOverlay) {
    const RegistrationMarks swapped{{2400, 200}, {100, 200}, {2400, 1500}};  // UR left of UL
    const RegistrationMarks upsideDown{{100, 1500}, {2400, 1500}, {2400, 200}};
    for (const RegistrationMarks& marks : {swapped, upsideDown}) {
        const TargetImage image = BlankImage(2600, 1800, marks);
        PatchOverlay overlay;
        // -7 is a marker value; finding it unchanged shows that nothing was written.
        overlay.markerSize = -7;
        EXPECT_FALSE(ComputePatchCentres(image, overlay));
        EXPECT_EQ(overlay.markerSize, -7) << "nothing is computed";
    }
}

// Marks at the ends of the 32-bit range put grid points far beyond it.
TEST(PatchGridTest, MarksFarApartGiveCentresHeldToTheIntegerRange) {
    const RegistrationMarks far{{-2000000000, 5}, {2000000000, 5}, {2000000000, 2100000000}};
    const GridGeometry grid = MeasureGrid(far);
    // H is about 2.1e9, so 5 + 14.5·H/13 is about 2.34e9, past INT32_MAX, and is held at the
    // maximum.
    EXPECT_EQ(NeutralCentre(grid, far, 0).y, std::numeric_limits<int32_t>::max());  // 14.5 of 13 pitches down
    const RegistrationMarks up{{5, 2000000000}, {6, 1900000000}, {7, -2100000000}};
    // The column step runs from UR down to BR, about 4e9 upward, so 2e9 - 14.5·4e9/13 is about
    // -2.46e9 and is held at INT32_MIN.
    EXPECT_EQ(NeutralCentre(MeasureGrid(up), up, 0).y, std::numeric_limits<int32_t>::min());
    EXPECT_FALSE(SamplingAreaInside(BlankImage(640, 480, far), 288, false));
}

TEST(PatchGridTest, WindowMustLieWhollyInsideTheImage) {
    const TargetImage image = BlankImage(100, 80, {});
    // A window spans centre - 5 to centre + 4 on both axes, so a centre at (5, 5) starts at pixel
    // (0, 0).
    EXPECT_TRUE(WindowInside(image, {5, 5}));
    EXPECT_FALSE(WindowInside(image, {4, 5}));
    EXPECT_FALSE(WindowInside(image, {5, 4}));
    EXPECT_TRUE(WindowInside(image, {95, 75})) << "last window pixel is (99, 79)";
    EXPECT_FALSE(WindowInside(image, {96, 75}));
    EXPECT_FALSE(WindowInside(image, {95, 76}));
    // Subtracting 5 from INT32_MIN would overflow an int, yet the check still answers false.
    EXPECT_FALSE(WindowInside(image, {-2147483647 - 1, 5})) << "no overflow on extreme marks";
}

// The right-most window is the last gray step under UR; the lowest the gray row.
TEST(PatchGridTest, SamplingAreaFollowsTheBordersOfTheImage) {
    // The last gray step's window ends at x 2404 and the gray row's at y 1654, so one pixel less
    // in either direction fails.
    const uint16_t width = 2405, height = 1655;
    EXPECT_TRUE(SamplingAreaInside(BlankImage(width, height, kSquareMarks), 288, false));
    EXPECT_FALSE(SamplingAreaInside(BlankImage(width - 1, height, kSquareMarks), 288, false));
    EXPECT_FALSE(SamplingAreaInside(BlankImage(width, height - 1, kSquareMarks), 288, false));
    const RegistrationMarks nearTop{{100, 4}, {2400, 4}, {2400, 1304}};  // row 1 at y 104: fine
    EXPECT_TRUE(SamplingAreaInside(BlankImage(width, height, nearTop), 252, false));
    // The window of gray step 0 would start at x -1.
    const RegistrationMarks leftEdge{{4, 200}, {2304, 200}, {2304, 1500}};  // gray step 0 at x 4
    EXPECT_FALSE(SamplingAreaInside(BlankImage(width, height, leftEdge), 252, false));
}

// Only the windows the layout samples count: with rows rising to the right,
// column 22 of row A leaves the top of the image while column 19 stays in.
TEST(PatchGridTest, SamplingAreaOnlyChecksTheLayoutsPositions) {
    TargetImage image = BlankImage(2600, 1900, {{100, 110}, {2400, -118}, {2529, 1182}});
    const GridGeometry grid = MeasureGrid(image.marks);
    // These two assertions confirm the premise: column 22 of row A reaches above y 0, while column
    // 19 does not.
    ASSERT_LT(PatchCentre(grid, image.marks, 1, 22).y - 5, 0);
    ASSERT_GE(PatchCentre(grid, image.marks, 1, 19).y - 5, 0);
    EXPECT_FALSE(SamplingAreaInside(image, 288, false));
    EXPECT_TRUE(SamplingAreaInside(image, 264, true)) << "rows A-H stop at column 19";
    // 264 entries without the flag, like 252, have 19 columns in every row, so column 22 is never
    // sampled.
    EXPECT_TRUE(SamplingAreaInside(image, 264, false)) << "another maker's 264 entries have 19 columns";
    EXPECT_TRUE(SamplingAreaInside(image, 252, false));
}

}  // namespace
}  // namespace tqx::engine
