// Where the workflow's windows go on the screen: the profiling and
// instruction windows centred over another window and kept on the screen,
// the instruction window's automatic place beside the image, the main window
// parked out of sight while profiling, the image view inside its frame, and
// the about box and splash.
#pragma once

#include <cstdint>
#include <optional>

#include "base/geometry.h"

namespace tqx::workflow {

// window centred over reference (over the screen without one), then moved
// left or up so that it ends at the screen's right or bottom edge, and
// never to a negative coordinate.
base::ScreenRect CentreOnScreen(const base::ScreenRect& window, const std::optional<base::ScreenRect>& reference,
                                const base::ScreenRect& screen);

// The instruction window's automatic place: centred over the image frame,
// then moved sideways so that its right edge lies 2 pixels left of the
// frame's right edge.
inline constexpr int32_t kInstructionRightGap = 2;
base::ScreenRect InstructionPlace(const base::ScreenRect& instruction, const base::ScreenRect& imageFrame,
                                  const base::ScreenRect& screen);

// The image view fills its frame (control 1012) less 3 pixels on every
// side; its own pixels start at (0, 0).
inline constexpr int32_t kImageViewInset = 3;
base::ScreenRect ImageViewPlace(const base::ScreenRect& imageFrame);
base::ViewRect ImageViewClient(const base::ScreenRect& imageFrame);

// The about box and the splash: the size of the splash bitmap, centred over
// the owner or, without one, over the screen (no clamping).
inline constexpr int32_t kSplashWidth = 500;
inline constexpr int32_t kSplashHeight = 400;
base::ScreenRect AboutWindowPlace(const std::optional<base::ScreenRect>& owner, const base::ScreenRect& screen);

}  // namespace tqx::workflow
