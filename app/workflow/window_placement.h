// Where the workflow's windows go on the screen: the profiling and
// instruction windows centred over another window and kept on the screen,
// the instruction window's automatic place beside the image, the main window
// parked out of sight while profiling, and the about box and splash.
#pragma once

#include <cstdint>
#include <optional>

#include "workflow/view_geometry.h"

namespace tqx::workflow {

// window centred over reference (over the screen without one), then moved
// left or up so that it ends at the screen's right or bottom edge, and
// never to a negative coordinate.
Rect CentreOnScreen(const Rect& window, const std::optional<Rect>& reference, const Rect& screen);

// The instruction window's automatic place: centred over the image frame,
// then moved sideways so that its right edge lies 2 pixels left of the
// frame's right edge.
inline constexpr int32_t kInstructionRightGap = 2;
Rect InstructionPlace(const Rect& instruction, const Rect& imageFrame, const Rect& screen);

// The main window's place while the profiling window is open: the same size
// at (3000, 3000).
inline constexpr int32_t kParkedPosition = 3000;
Rect ParkedMainWindow(const Rect& mainWindow);

// The image view inside its frame (control 1012).
inline constexpr int32_t kImageViewInset = 3;
Rect ImageViewInFrame(const Rect& imageFrame);

// The about box and the splash: the size of the splash bitmap, centred over
// the owner or, without one, over the screen (no clamping).
inline constexpr int32_t kSplashWidth = 500;
inline constexpr int32_t kSplashHeight = 400;
Rect AboutWindowPlace(const std::optional<Rect>& owner, const Rect& screen);

// How much longer the splash must stay, in milliseconds, so that it is up
// at least 2000 ms after the program's start time.
inline constexpr int64_t kSplashMinimumMs = 2000;
int64_t SplashRemainingMs(int64_t startMs, int64_t nowMs);

}  // namespace tqx::workflow
