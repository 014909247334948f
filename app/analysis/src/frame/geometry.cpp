/*
 * Squares the four frame points. RightAngleDeviation scores each corner by how far its angle is
 * from a right angle, and SquareFramePoints takes the corner with the smallest score.
 * SnapToPerpendicular then slides that corner until its angle is right, and CompleteParallelogram
 * rebuilds the opposite corner from the same two neighbours. Both changed corners are capped at
 * the image's last column and row.
 */
#include "frame/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tqx::analysis {
namespace {

constexpr double kRightAngle = 1.57079632675;
constexpr double kMinSquareAngle = 1.5358897417111113;  // right angle − 2°
constexpr double kMaxSquareAngle = 1.6057029117888892;  // right angle + 2°

// Truncates towards zero; negative and non-finite results become 0 and huge
// ones the largest coordinate, so that no conversion overflows.
int32_t ToCoordinate(double v) {
    // The negated test also sends NaN to 0, since every comparison with NaN is false.
    if (!(v > 0.0)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(v);
}

void ClampInto(FramePoint& p, int32_t width, int32_t height) {
    p.x = std::min(p.x, width - 1);
    p.y = std::min(p.y, height - 1);
}

}  // namespace

double RightAngleDeviation(FramePoint a, FramePoint v, FramePoint b) {
    const double ux = double(a.x) - v.x, uy = double(a.y) - v.y;
    const double vx = double(b.x) - v.x, vy = double(b.y) - v.y;
    const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    if (lu == 0.0 || lv == 0.0) return kNotSquare;
    // Rounding can push the quotient just past ±1, where acos would give NaN; the clamp keeps it
    // defined.
    const double cosine = std::clamp((ux * vx + uy * vy) / (lu * lv), -1.0, 1.0);
    const double angle = std::acos(cosine);
    if (angle > kMinSquareAngle && angle < kMaxSquareAngle) return std::fabs(kRightAngle - angle);
    return kNotSquare;
}

void SnapToPerpendicular(FramePoint a, FramePoint& c, FramePoint b) {
    if (a.x == c.x) {
        c.y = b.y;
        return;
    }
    if (a.y == c.y) {
        c.x = b.x;
        return;
    }
    // The foot solves c.y + s(x − c.x) = b.y − (x − b.x)/s, where the line through a and c meets
    // the perpendicular through b; e.g. a (0,0), c (10,10), b (10,0) give s 1, x 5, y 5.
    const double s = (double(c.y) - a.y) / (double(c.x) - a.x);
    const double x = (s * c.x + (double(b.y) - c.y) + b.x / s) / (s + 1.0 / s);
    const double y = c.y - s * c.x + s * x;
    c = {ToCoordinate(x), ToCoordinate(y)};
}

void CompleteParallelogram(FramePoint a, FramePoint c, FramePoint b, FramePoint& d) {
    if (c.x == a.x || c.y == b.y) {
        d = {b.x, a.y};
        return;
    }
    if (c.y == a.y || c.x == b.x) {
        d = {a.x, b.y};
        return;
    }
    const double sa = (double(b.y) - c.y) / (double(b.x) - c.x);  // through a, parallel to c→b
    const double sb = (double(a.y) - c.y) / (double(a.x) - c.x);  // through b, parallel to c→a
    if (sa == sb) {  // a, c and b on one line: no intersection to compute
        d = {ToCoordinate(double(a.x) + b.x - c.x), ToCoordinate(double(a.y) + b.y - c.y)};
        return;
    }
    // The line through a with slope sa meets the line through b with slope sb at d; e.g. c (0,0),
    // a (2,10), b (10,−2) give sa −0.2, sb 5, x 12, y 8, which is a + b − c.
    const double x = (double(b.y) - a.y + sa * a.x - sb * b.x) / (sa - sb);
    const double y = a.y + sa * (x - a.x);
    d = {ToCoordinate(x), ToCoordinate(y)};
}

bool SquareFramePoints(FramePoints& points, int32_t width, int32_t height) {
    // Indices wrap modulo 4, so corner 0's previous neighbour is point 3 and its opposite is point
    // 2.
    auto at = [&](int k) -> FramePoint& { return points[static_cast<size_t>((k + 4) % 4)]; };
    int best = -1;
    double bestDeviation = kNotSquare;
    for (int k = 0; k < 4; ++k) {
        const double d = RightAngleDeviation(at(k - 1), at(k), at(k + 1));
        if (d < bestDeviation) best = k, bestDeviation = d;
    }
    if (best < 0) {
        points = {};
        return false;
    }
    SnapToPerpendicular(at(best - 1), at(best), at(best + 1));
    ClampInto(at(best), width, height);
    CompleteParallelogram(at(best - 1), at(best), at(best + 1), at(best + 2));
    ClampInto(at(best + 2), width, height);
    return true;
}

}  // namespace tqx::analysis
