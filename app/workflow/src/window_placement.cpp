#include "workflow/window_placement.h"

#include <algorithm>

namespace tqx::workflow {
namespace {

ScreenRect CentredOver(const ScreenRect& window, const ScreenRect& over) {
    int32_t x = over.left + (over.Width() - window.Width()) / 2;
    int32_t y = over.top + (over.Height() - window.Height()) / 2;
    return window.MovedTo(x, y);
}

}  // namespace

ScreenRect CentreOnScreen(const ScreenRect& window, const std::optional<ScreenRect>& reference,
                          const ScreenRect& screen) {
    ScreenRect placed = CentredOver(window, reference.value_or(screen));
    int32_t x = placed.right > screen.right ? screen.right - placed.Width() : placed.left;
    int32_t y = placed.bottom > screen.bottom ? screen.bottom - placed.Height() : placed.top;
    return placed.MovedTo(std::max(x, 0), std::max(y, 0));
}

ScreenRect InstructionPlace(const ScreenRect& instruction, const ScreenRect& imageFrame, const ScreenRect& screen) {
    ScreenRect centred = CentreOnScreen(instruction, imageFrame, screen);
    return centred.MovedTo(imageFrame.right - kInstructionRightGap - centred.Width(), centred.top);
}

ScreenRect ImageViewPlace(const ScreenRect& imageFrame) {
    return ScreenRect{imageFrame.left + kImageViewInset, imageFrame.top + kImageViewInset,
                      imageFrame.right - kImageViewInset, imageFrame.bottom - kImageViewInset};
}

ViewRect ImageViewClient(const ScreenRect& imageFrame) {
    const ScreenRect place = ImageViewPlace(imageFrame);
    return ViewRect{0, 0, std::max(place.Width(), 0), std::max(place.Height(), 0)};
}

ScreenRect AboutWindowPlace(const std::optional<ScreenRect>& owner, const ScreenRect& screen) {
    return CentredOver(ScreenRect{0, 0, kSplashWidth, kSplashHeight}, owner.value_or(screen));
}

}  // namespace tqx::workflow
