// Window placement: centred and kept on the screen, the instruction
// window's automatic place, the about box, the splash's minimum time.
#include "workflow/window_placement.h"

#include <gtest/gtest.h>

namespace tqx::workflow {
namespace {

const Rect kScreen{0, 0, 1280, 1024};

TEST(WindowPlacement, CentredWindowsStayOnTheScreen) {
    EXPECT_EQ(CentreOnScreen(Rect{0, 0, 200, 100}, Rect{100, 100, 500, 300}, kScreen), (Rect{200, 150, 400, 250}));
    EXPECT_EQ(CentreOnScreen(Rect{0, 0, 200, 100}, std::nullopt, kScreen), (Rect{540, 462, 740, 562}));
    // Past the right and bottom edges: moved back to end there.
    EXPECT_EQ(CentreOnScreen(Rect{0, 0, 400, 300}, Rect{1100, 900, 1300, 1100}, kScreen),
              (Rect{880, 724, 1280, 1024}));
    // A window larger than its reference near the origin never goes negative.
    EXPECT_EQ(CentreOnScreen(Rect{0, 0, 400, 300}, Rect{0, 0, 100, 100}, kScreen), (Rect{0, 0, 400, 300}));
}

TEST(WindowPlacement, InstructionWindowEndsTwoPixelsLeftOfTheImageFrameRightEdge) {
    const Rect frame{50, 60, 650, 460};
    Rect placed = InstructionPlace(Rect{0, 0, 300, 100}, frame, kScreen);
    EXPECT_EQ(placed.right, 648);
    EXPECT_EQ(placed.top, 210);
    EXPECT_EQ(placed.Width(), 300);
}

TEST(WindowPlacement, ParkedMainWindowAndImageViewAndAbout) {
    EXPECT_EQ(ParkedMainWindow(Rect{10, 20, 510, 320}), (Rect{3000, 3000, 3500, 3300}));
    EXPECT_EQ(ImageViewInFrame(Rect{10, 10, 592, 384}), (Rect{13, 13, 589, 381}));
    EXPECT_EQ(AboutWindowPlace(std::nullopt, kScreen), (Rect{390, 312, 890, 712}));
    EXPECT_EQ(AboutWindowPlace(Rect{0, 0, 400, 300}, kScreen), (Rect{-50, -50, 450, 350}));
}

TEST(WindowPlacement, SplashStaysTwoSecondsFromTheStart) {
    EXPECT_EQ(SplashRemainingMs(1000, 1500), 1500);
    EXPECT_EQ(SplashRemainingMs(1000, 3000), 0);
    EXPECT_EQ(SplashRemainingMs(1000, 9000), 0);
    EXPECT_EQ(SplashRemainingMs(5000, 1000), 2000);  // a clock that went back
}

}  // namespace
}  // namespace tqx::workflow
