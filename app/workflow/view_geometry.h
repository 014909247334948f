// Rectangles and points of the windows: screen rectangles of the windows and
// view rectangles inside the image view. Right and bottom are the first
// pixels outside, so the width is right - left.
#pragma once

#include <cstdint>

#include "engine/target_image.h"

namespace tqx::workflow {

// A position in screen, view or image pixels; which one the name says.
using Point = PixelPoint;

struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool Empty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Rect MovedTo(int32_t x, int32_t y) const { return Rect{x, y, x + Width(), y + Height()}; }
    Rect Inset(int32_t by) const { return Rect{left + by, top + by, right - by, bottom - by}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace tqx::workflow
