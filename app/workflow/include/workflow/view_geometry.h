// Positions in the image view and on the screen. The view's points and
// rectangles are ViewPoints and ViewRects (clicks, the picture, the selection
// frame); the windows' on the screen are ScreenPoints and ScreenRects; both
// follow the edge rule of base/geometry.h. Image pixels (the registration
// marks) are PixelPoints; AlignmentModel converts between them and the view.
#pragma once

#include "base/geometry.h"

namespace tqx::workflow {

using tqx::base::ScreenPoint;
using tqx::base::ScreenRect;
using tqx::base::ViewPoint;
using tqx::base::ViewRect;

}  // namespace tqx::workflow
