/*
 * Turns control points into a curve scaled to 0..1 and evaluates it by linear interpolation or by
 * a natural cubic spline. ReadCurve fills the ToneCurve, including spline second derivatives when
 * asked. CurveWalker must then be queried at non-decreasing x, since its segment index only moves
 * forwards.
 */
#include "tone_curve.h"

namespace imaging::detail {

namespace {

constexpr double kCurveScale = 65535.0;
constexpr uint16_t kLastInput = 65535;

// Counting ends at the end point or at the last point before inputs stop increasing. For example,
// inputs 0, 30000, 65535 give 3, and inputs 0, 40000, 20000 give 2.
int CountPoints(const CurvePoint* points) {
    for (int k = 0; k < kMaxCurvePoints; ++k) {
        if (points[k].input == kLastInput) return k + 1;
        if (k + 1 < kMaxCurvePoints && points[k].input >= points[k + 1].input) return k + 1;
    }
    return 0;
}

// Tridiagonal system of the natural spline (M_0 = M_(n-1) = 0), solved by
// forward elimination and back substitution.
void SolveSpline(ToneCurve* c) {
    const int n = c->count;
    double diag[kMaxCurvePoints] = {};
    double rhs[kMaxCurvePoints] = {};
    for (int k = 1; k < n - 1; ++k) {
        double h0 = c->x[k] - c->x[k - 1];
        double h1 = c->x[k + 1] - c->x[k];
        diag[k] = 2.0 * (c->x[k + 1] - c->x[k - 1]);
        // Six times the change in slope across point k. The k > 1 step below then eliminates the
        // sub-diagonal using the previous row.
        rhs[k] = 6.0 * ((c->y[k + 1] - c->y[k]) / h1 - (c->y[k] - c->y[k - 1]) / h0);
        if (k > 1) {
            double factor = h0 / diag[k - 1];
            diag[k] -= factor * h0;
            rhs[k] -= factor * rhs[k - 1];
        }
    }
    // The ends keep M = 0, and back substitution fills the interior points from right to left.
    for (int k = 0; k < n; ++k) c->m[k] = 0.0;
    for (int k = n - 2; k >= 1; --k) {
        double h1 = c->x[k + 1] - c->x[k];
        c->m[k] = (rhs[k] - h1 * c->m[k + 1]) / diag[k];
    }
}

}  // namespace

CurveKind ReadCurve(const CurvePoint* points, bool spline, ToneCurve* curve) {
    // A curve that does not start at input 0 is treated as the identity.
    if (points[0].input != 0) return CurveKind::kIdentity;
    const int n = CountPoints(points);
    if (n == 0) return CurveKind::kInvalid;
    bool identity = true;
    for (int k = 0; k < n; ++k) identity = identity && points[k].output == points[k].input;
    if (identity) return CurveKind::kIdentity;
    if (n < 2) return CurveKind::kInvalid;

    curve->count = n;
    curve->spline = spline;
    for (int k = 0; k < n; ++k) {
        curve->x[k] = points[k].input / kCurveScale;
        curve->y[k] = points[k].output / kCurveScale;
    }
    if (spline) SolveSpline(curve);
    return CurveKind::kCurve;
}

double CurveWalker::At(double x) {
    const ToneCurve& c = curve_;
    // Beyond the last point, the value holds the last output.
    if (x > c.x[c.count - 1]) return c.y[c.count - 1];
    while (segment_ < c.count - 2 && x > c.x[segment_ + 1]) ++segment_;
    const int k = segment_;
    double h = c.x[k + 1] - c.x[k];
    double e = (x - c.x[k]) / h;
    double value = c.y[k] + (c.y[k + 1] - c.y[k]) * e;
    // The cubic term vanishes at e = 0 and e = 1, so the spline still passes through every point.
    if (c.spline) value += e * (e - 1.0) * h * h * (2.0 * c.m[k] + c.m[k + 1] + e * (c.m[k + 1] - c.m[k])) / 6.0;
    return value;
}

}  // namespace imaging::detail
