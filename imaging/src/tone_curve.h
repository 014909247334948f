// A tone curve read from its control points, and its evaluation by linear
// interpolation or a natural cubic spline.
#pragma once

#include "imaging.h"

namespace imaging::detail {

struct ToneCurve {
    int count = 0;  // points up to and including the end point
    bool spline = false;
    double x[kMaxCurvePoints] = {};
    double y[kMaxCurvePoints] = {};
    double m[kMaxCurvePoints] = {};  // second derivatives of the spline
};

enum class CurveKind {
    kIdentity,  // the table is the identity, whatever the points say
    kCurve,
    kInvalid,   // no end within kMaxCurvePoints, or a single non-identity point
};

// Reads points up to the curve's end. A point with input 65535 always ends
// the curve, so nothing beyond it is read; a curve that has not ended after
// kMaxCurvePoints points is refused rather than read further.
CurveKind ReadCurve(const CurvePoint* points, bool spline, ToneCurve* curve);

// Evaluates the curve at increasing x, walking its segments forwards. Beyond
// the last point the curve holds the last point's output.
class CurveWalker {
public:
    explicit CurveWalker(const ToneCurve& curve) : curve_(curve) {}
    double At(double x);

private:
    const ToneCurve& curve_;
    int segment_ = 0;
};

}  // namespace imaging::detail
