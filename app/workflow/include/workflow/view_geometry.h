// Positions in the image view and on the screen. The view's rectangles are
// ViewRects (the picture, the selection frame); the windows' rectangles on
// the screen are ScreenRects; both follow the edge rule of base/geometry.h.
#pragma once

#include "base/geometry.h"

namespace tqx::workflow {

using tqx::ScreenPoint;
using tqx::ScreenRect;
using tqx::ViewPoint;
using tqx::ViewRect;

// A position in view, screen or image pixels; which one the name says.
using Point = PixelPoint;

inline bool Contains(const ViewRect& r, Point p) { return r.Contains({p.x, p.y}); }

}  // namespace tqx::workflow
