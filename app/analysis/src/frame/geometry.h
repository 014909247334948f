// Making the four frame points a rectangle: the corner nearest to a right
// angle is squared and the corner opposite it rebuilt.
#pragma once

#include "frame/edge_search.h"

namespace tqx::analysis {

// Returned for angles 2 degrees or more from a right angle, or a zero side.
inline constexpr double kNotSquare = 999.0;

// |right angle − angle at v between a and b| when within 2 degrees of a
// right angle, else kNotSquare.
double RightAngleDeviation(FramePoint a, FramePoint v, FramePoint b);

// Moves c along the line through a and c to the foot of the perpendicular
// from b.
void SnapToPerpendicular(FramePoint a, FramePoint& c, FramePoint b);

// d becomes the fourth corner of the parallelogram with corner c and
// neighbours a and b.
void CompleteParallelogram(FramePoint a, FramePoint c, FramePoint b, FramePoint& d);

// Squares the best corner and rebuilds its opposite, keeping both inside a
// width × height image. Returns false, with all points (0, 0), when no corner
// is within 2 degrees of a right angle.
bool SquareFramePoints(FramePoints& points, int32_t width, int32_t height);

}  // namespace tqx::analysis
