// Rectangles and points of the program, one type for each coordinate space,
// so that a position in one space cannot be handed where another is meant:
//
//   ImagePixels   pixels of a scanned image and of the planes made from it,
//                 origin top left, y downwards (the registration marks);
//   ViewPixels    pixels of the image view, which draws the preview of the
//                 bed one pixel for one (the picture, the selection frame);
//   ScreenPixels  the desktop, where the windows are placed;
//   BedUnits      thousandths of an inch on the scanner's bed (the area a
//                 scan covers).
//
// The edge rule is the same in every space: left and top are the first
// covered column and row, right and bottom the edges just past the last, so
// a rectangle covers [left, right) x [top, bottom) and its width is
// right - left. Formats that count their last covered unit instead (the
// scanner's command blocks, the frame detection of the analysis library)
// are converted where they are read or written, and nowhere else.
//
// The plain libraries below (imaging, analysis, profgen, the plugin
// interfaces) keep their own plain structures at their C boundary.
#pragma once

#include <cstdint>

namespace tqx::base {

struct ImagePixels;
struct ViewPixels;
struct ScreenPixels;
struct BedUnits;

template <typename Space>
struct Point {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

template <typename Space>
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool IsEmpty() const { return Width() <= 0 || Height() <= 0; }
    bool Contains(Point<Space> p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    Point<Space> TopLeft() const { return {left, top}; }
    // The same size with its top left corner at (x, y).
    Rect MovedTo(int32_t x, int32_t y) const { return Rect{x, y, x + Width(), y + Height()}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

using PixelPoint = Point<ImagePixels>;
using ViewPoint = Point<ViewPixels>;
using ScreenPoint = Point<ScreenPixels>;
using ViewRect = Rect<ViewPixels>;
using ScreenRect = Rect<ScreenPixels>;
using BedRect = Rect<BedUnits>;

}  // namespace tqx::base
