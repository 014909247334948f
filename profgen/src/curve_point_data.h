// The generated control-point tables behind curve_points.cpp.
#pragma once

#include "imaging.h"
#include "model_families.h"

namespace profgen {

// One byte-table set. Family::None marks the set shared by every model of
// the 264-patch reflective layout.
struct ByteCurveEntry {
    bool layout264;
    bool film;
    Family family;
    imaging::CurvePoint red[imaging::kMaxCurvePoints];
    imaging::CurvePoint green[imaging::kMaxCurvePoints];
    imaging::CurvePoint blue[imaging::kMaxCurvePoints];
};

// One tone curve. Family::None is the case's fall-back unless plainCurve is
// set, which marks the curve of the plain-curve models.
struct ToneCurveEntry {
    bool layout264;
    bool film;
    Family family;
    bool plainCurve;
    imaging::CurvePoint points[imaging::kMaxCurvePoints];
};

extern const ByteCurveEntry kByteCurveEntries[];
extern const int kByteCurveEntryCount;
extern const ToneCurveEntry kToneCurveEntries[];
extern const int kToneCurveEntryCount;

}  // namespace profgen
