// Window placement: centred and kept on the screen, the instruction
// window's automatic place, the about box, the splash's minimum time.
#include "workflow/window_placement.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

using R = base::ScreenRect;
const R kScreen{0, 0, 1280, 1024};

TEST(WindowPlacement, CentredWindowsStayOnTheScreen) {
    EXPECT_EQ(CentreOnScreen(R{0, 0, 200, 100}, R{100, 100, 500, 300}, kScreen), (R{200, 150, 400, 250}));
    EXPECT_EQ(CentreOnScreen(R{0, 0, 200, 100}, std::nullopt, kScreen), (R{540, 462, 740, 562}));
    // Past the right and bottom edges: moved back to end there.
    EXPECT_EQ(CentreOnScreen(R{0, 0, 400, 300}, R{1100, 900, 1300, 1100}, kScreen),
              (R{880, 724, 1280, 1024}));
    // A window larger than its reference near the origin never goes negative.
    EXPECT_EQ(CentreOnScreen(R{0, 0, 400, 300}, R{0, 0, 100, 100}, kScreen), (R{0, 0, 400, 300}));
}

TEST(WindowPlacement, InstructionWindowEndsTwoPixelsLeftOfTheImageFrameRightEdge) {
    const base::ScreenRect frame{50, 60, 650, 460};
    base::ScreenRect placed = InstructionPlace(R{0, 0, 300, 100}, frame, kScreen);
    EXPECT_EQ(placed.right, 648);
    EXPECT_EQ(placed.top, 210);
    EXPECT_EQ(placed.Width(), 300);
}

TEST(WindowPlacement, AboutBoxIsCentredWithoutClampingAndTheViewStartsAtItsOrigin) {
    EXPECT_EQ(AboutWindowPlace(std::nullopt, kScreen), (R{390, 312, 890, 712}));
    EXPECT_EQ(AboutWindowPlace(R{0, 0, 400, 300}, kScreen), (R{-50, -50, 450, 350}));
    EXPECT_EQ(ImageViewClient(R{10, 10, 592, 384}), (base::ViewRect{0, 0, 576, 368}));
}

}  // namespace
}  // namespace tqx::workflow
