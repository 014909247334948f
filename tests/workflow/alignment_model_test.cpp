// The corner views after the scan, the conversion of clicks to marks, the
// bracket at the current mark, and the patch overlay.
#include "workflow/alignment_model.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

// Drives AlignmentModel through a scan. ShowScan sets the image size and starts the marks over,
// and each PlaceMark turns a view click into an image pixel for the current mark and moves the
// shown corner on. Bracket, Draw and the patch overlay read the state those calls leave. Every
// test calls ShowScan first and then up to three PlaceMark calls. kView is a 576 x 368 view at the
// origin, and the corner arithmetic below is worked against it.
constexpr base::ViewRect kView{0, 0, 576, 368};

TEST(Alignment, ClicksBecomeMarksInTheirCornersOfTheImage) {
    AlignmentModel a;
    a.ShowScan(3000, 2000, kView, false);
    EXPECT_EQ(a.PlaceMark(base::ViewPoint{100, 50}), 1);
    EXPECT_EQ(a.Marks().UL, (base::PixelPoint{100, 50}));
    // After mark 1 the upper-right corner is shown. 3000 - 576 = 2424 image columns lie to its
    // left, so view x 476 becomes image x 2424 + 476 = 2900.
    EXPECT_EQ(a.ShownOrigin(), (base::PixelPoint{2424, 0}));
    EXPECT_EQ(a.PlaceMark(base::ViewPoint{476, 50}), 2);
    EXPECT_EQ(a.Marks().UR, (base::PixelPoint{2900, 50}));
    // Mark 2 moves the view on to the bottom-right corner, 2000 - 368 = 1632 rows down, so view y
    // 318 becomes image y 1950.
    EXPECT_EQ(a.ShownOrigin(), (base::PixelPoint{2424, 1632}));
    EXPECT_EQ(a.PlaceMark(base::ViewPoint{476, 318}), 3);
    EXPECT_EQ(a.Marks().BR, (base::PixelPoint{2900, 1950}));
    // Placing the third mark leaves mark 3 current instead of moving past it.
    EXPECT_EQ(a.CurrentMark(), 3);
    EXPECT_EQ(a.MarksPlaced(), 3);
    EXPECT_EQ(a.PlaceMark(base::ViewPoint{576, 10}), std::nullopt);  // the view's right edge is outside
    // A new scan starts the marks over.
    a.ShowScan(3000, 2000, kView, false);
    EXPECT_EQ(a.CurrentMark(), 1);
    EXPECT_EQ(a.MarksPlaced(), 0);
    EXPECT_FALSE(a.Bracket());
}

TEST(Alignment, ASmallScanSitsInTheMatchingCornerOfTheView) {
    AlignmentModel a;
    a.ShowScan(400, 300, kView, false);
    EXPECT_EQ(a.Picture(), (base::ViewRect{0, 0, 400, 300}));
    EXPECT_EQ(a.PlaceMark(base::ViewPoint{450, 10}), std::nullopt);
    a.PlaceMark(base::ViewPoint{10, 10});
    // A scan smaller than the view is pinned to the side of the corner being shown. For the
    // upper-right corner it starts at 576 - 400 = 176, so view x 566 maps to image x 390.
    EXPECT_EQ(a.Picture(), (base::ViewRect{176, 0, 576, 300}));
    a.PlaceMark(base::ViewPoint{566, 10});
    EXPECT_EQ(a.Marks().UR, (base::PixelPoint{390, 10}));
    // For the bottom-right corner the picture also drops by 368 - 300 = 68 rows.
    EXPECT_EQ(a.Picture(), (base::ViewRect{176, 68, 576, 368}));
    a.PlaceMark(base::ViewPoint{566, 358});
    EXPECT_EQ(a.Marks().BR, (base::PixelPoint{390, 290}));
    EXPECT_EQ(a.ImageToView(base::PixelPoint{390, 290}), (base::ViewPoint{566, 358}));
}

TEST(Alignment, TheCornerIsDrawnFromItsFirstPixelWithTheImageRowLength) {
    AlignmentModel a;
    a.ShowScan(3000, 2000, kView, false);
    a.PlaceMark(base::ViewPoint{10, 10});
    a.PlaceMark(base::ViewPoint{500, 10});
    CornerDraw d = a.Draw();  // the bottom-right corner
    // Each pixel takes three bytes, so a 3000-pixel row is 9000 bytes, and the bottom-right corner
    // starts at row 1632, column 2424.
    EXPECT_EQ(d.rowBytes, 9000u);
    EXPECT_EQ(d.firstByte, 1632u * 9000u + 2424u * 3u);
    EXPECT_EQ(d.width, 576);
    EXPECT_EQ(d.height, 368);
    EXPECT_EQ(d.destination, (base::ViewPoint{0, 0}));
}

TEST(Alignment, BracketsOpenTowardsTheTarget) {
    AlignmentModel a;
    a.ShowScan(3000, 2000, kView, false);
    a.PlaceMark(base::ViewPoint{100, 50});
    a.PreviousMark();
    // Mark 1's bracket has its corner on the mark and 15-pixel arms to the left and upward.
    EXPECT_EQ(a.Bracket()->points, (std::array<base::ViewPoint, 3>{base::ViewPoint{85, 50}, base::ViewPoint{100, 50},
                                                                   base::ViewPoint{100, 35}}));
    a.NextMark();
    EXPECT_FALSE(a.Bracket());  // mark 2 not clicked yet
    a.PlaceMark(base::ViewPoint{300, 40});
    a.PreviousMark();
    // Mark 2's bracket corner sits one pixel to the right of the click, with its arms running up
    // and to the right.
    EXPECT_EQ(a.Bracket()->points, (std::array<base::ViewPoint, 3>{base::ViewPoint{301, 25}, base::ViewPoint{301, 40},
                                                                   base::ViewPoint{315, 40}}));
    a.NextMark();
    a.PlaceMark(base::ViewPoint{400, 300});
    // After the third mark, mark 3 stays current, so its bracket shows without stepping back; its
    // arms run right and down.
    EXPECT_EQ(a.Bracket()->points, (std::array<base::ViewPoint, 3>{base::ViewPoint{416, 300}, base::ViewPoint{401, 300},
                                                                   base::ViewPoint{401, 315}}));
}

// Marks of a 3000 x 2000 scan whose grid lies well inside the image.
void PlaceMarks(AlignmentModel& a) {
    a.PlaceMark(base::ViewPoint{100, 100});  // UL (100, 100)
    a.PlaceMark(base::ViewPoint{476, 100});  // UR (2900, 100)
    a.PlaceMark(base::ViewPoint{476, 168});  // BR (2900, 1800)
}

TEST(Alignment, OverlayIsComputedOnlyWhileShownAndLeavesOutTheKodakGap) {
    AlignmentModel plain;
    plain.ShowScan(3000, 2000, kView, false);
    PlaceMarks(plain);
    EXPECT_EQ(plain.ComputedCentres(), 0u);
    EXPECT_TRUE(plain.OverlayCentres().empty());
    plain.SetShowPatches(true);
    // Nothing is computed until the overlay is switched on. This scan then yields 12 x 22 + 24 =
    // 288 centres, and 264 when ShowScan's last argument is true.
    EXPECT_EQ(plain.ComputedCentres(), 12u * 22u + 24u);
    EXPECT_GT(plain.MarkerSize(), 0);

    AlignmentModel kodak;
    kodak.ShowScan(3000, 2000, kView, true);
    PlaceMarks(kodak);
    kodak.SetShowPatches(true);
    EXPECT_EQ(kodak.ComputedCentres(), 12u * 22u - 8u * 3u + 24u);

    // Only the centres in the current corner are drawn, in view pixels.
    const std::vector<base::ViewPoint> shown = plain.OverlayCentres();
    EXPECT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), plain.ComputedCentres());
    for (base::ViewPoint p : shown) EXPECT_TRUE(kView.Contains(p));
    plain.SetShowPatches(false);
    EXPECT_EQ(plain.ComputedCentres(), 0u);
}

}  // namespace
}  // namespace tqx::workflow
