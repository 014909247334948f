/*
 * Computes window places on plain Rect values. It centres one rectangle over another and pulls a
 * window back onto the screen with a floor at 0, places the instruction window by the image frame,
 * parks the main window, and insets the image view. It also gives how long the splash must still
 * stay.
 */
#include "workflow/window_placement.h"

#include <algorithm>

namespace tqx::workflow {
namespace {

Rect CentredOver(const Rect& window, const Rect& over) {
    int32_t x = over.left + (over.Width() - window.Width()) / 2;
    int32_t y = over.top + (over.Height() - window.Height()) / 2;
    return window.MovedTo(x, y);
}

}  // namespace

Rect CentreOnScreen(const Rect& window, const std::optional<Rect>& reference, const Rect& screen) {
    Rect placed = CentredOver(window, reference.value_or(screen));
    // A window that overflows at the right or bottom is shifted to end there. The max with 0 then
    // puts a window larger than the screen at 0.
    int32_t x = placed.right > screen.right ? screen.right - placed.Width() : placed.left;
    int32_t y = placed.bottom > screen.bottom ? screen.bottom - placed.Height() : placed.top;
    return placed.MovedTo(std::max(x, 0), std::max(y, 0));
}

Rect InstructionPlace(const Rect& instruction, const Rect& imageFrame, const Rect& screen) {
    Rect centred = CentreOnScreen(instruction, imageFrame, screen);
    // The vertical place stays as CentreOnScreen left it; the new left is not pulled back onto the
    // screen.
    return centred.MovedTo(imageFrame.right - kInstructionRightGap - centred.Width(), centred.top);
}

Rect ParkedMainWindow(const Rect& mainWindow) { return mainWindow.MovedTo(kParkedPosition, kParkedPosition); }

Rect ImageViewInFrame(const Rect& imageFrame) { return imageFrame.Inset(kImageViewInset); }

Rect AboutWindowPlace(const std::optional<Rect>& owner, const Rect& screen) {
    return CentredOver(Rect{0, 0, kSplashWidth, kSplashHeight}, owner.value_or(screen));
}

// Example: started at 1000 ms and now 1500 ms, 1500 ms remain; at 3000 ms or later, 0.
int64_t SplashRemainingMs(int64_t startMs, int64_t nowMs) {
    // A clock that went back never keeps the splash longer than its minimum.
    return std::clamp<int64_t>(kSplashMinimumMs - (nowMs - startMs), 0, kSplashMinimumMs);
}

}  // namespace tqx::workflow
