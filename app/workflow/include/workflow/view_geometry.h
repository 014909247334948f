// Positions in the image view and on the screen. The view's rectangles are
// ViewRects (the picture, the selection frame); the windows' rectangles on
// the screen are ScreenRects. Both end at the edges just past their last
// pixels, so the width is right - left.
#pragma once

#include <cstdint>

#include "engine/planes/target_image.h"
#include "engine/planes/view_rect.h"

namespace tqx::workflow {

// A position in view, screen or image pixels; which one the name says.
using Point = PixelPoint;

inline bool Contains(const ViewRect& r, Point p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// A window's rectangle on the screen.
struct ScreenRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    ScreenRect MovedTo(int32_t x, int32_t y) const { return ScreenRect{x, y, x + Width(), y + Height()}; }
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

}  // namespace tqx::workflow
