/*
 * Computes where windows go on the screen from the rectangles it is given. It centres a window
 * over a reference or the screen and pulls it back onto the screen, places the instruction window
 * by the image frame, and insets the image view in its frame with a client rectangle at the
 * origin.
 */
#include "workflow/window_placement.h"

#include <algorithm>

namespace tqx::workflow {
namespace {

base::ScreenRect CentredOver(const base::ScreenRect& window, const base::ScreenRect& over) {
    // Integer division truncates; a window larger than over gets a negative offset and overhangs
    // both sides.
    int32_t x = over.left + (over.Width() - window.Width()) / 2;
    int32_t y = over.top + (over.Height() - window.Height()) / 2;
    return window.MovedTo(x, y);
}

}  // namespace

base::ScreenRect CentreOnScreen(const base::ScreenRect& window, const std::optional<base::ScreenRect>& reference,
                                const base::ScreenRect& screen) {
    base::ScreenRect placed = CentredOver(window, reference.value_or(screen));
    // Example: screen right 1920 and a 400-wide window centred over a 200-wide reference at 1700
    // give 1600..2000, pulled back to start at 1520. The later floor at 0 wins for windows wider
    // than the screen.
    int32_t x = placed.right > screen.right ? screen.right - placed.Width() : placed.left;
    int32_t y = placed.bottom > screen.bottom ? screen.bottom - placed.Height() : placed.top;
    return placed.MovedTo(std::max(x, 0), std::max(y, 0));
}

base::ScreenRect InstructionPlace(const base::ScreenRect& instruction, const base::ScreenRect& imageFrame,
                                  const base::ScreenRect& screen) {
    base::ScreenRect centred = CentreOnScreen(instruction, imageFrame, screen);
    // Only the horizontal place changes, and it is not checked against the screen again.
    return centred.MovedTo(imageFrame.right - kInstructionRightGap - centred.Width(), centred.top);
}

base::ScreenRect ImageViewPlace(const base::ScreenRect& imageFrame) {
    return base::ScreenRect{imageFrame.left + kImageViewInset, imageFrame.top + kImageViewInset,
                            imageFrame.right - kImageViewInset, imageFrame.bottom - kImageViewInset};
}

base::ViewRect ImageViewClient(const base::ScreenRect& imageFrame) {
    const base::ScreenRect place = ImageViewPlace(imageFrame);
    // A frame smaller than twice the inset would give a negative size, so it becomes an empty
    // client area.
    return base::ViewRect{0, 0, std::max(place.Width(), 0), std::max(place.Height(), 0)};
}

base::ScreenRect AboutWindowPlace(const std::optional<base::ScreenRect>& owner, const base::ScreenRect& screen) {
    return CentredOver(base::ScreenRect{0, 0, kSplashWidth, kSplashHeight}, owner.value_or(screen));
}

}  // namespace tqx::workflow
