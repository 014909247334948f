// Control-point curves of the byte tables and tone tables, keyed by layout,
// media and family. Each curve starts at (0, 0) and ends at (65535, 65535).
#pragma once

#include "imaging.h"
#include "model_families.h"

namespace profgen {

// Red, green and blue curves of one byte-table set.
struct ByteCurveSet {
    const imaging::CurvePoint* red;
    const imaging::CurvePoint* green;
    const imaging::CurvePoint* blue;
};

// The byte-table set for a layout (264 patches or not), media and table
// family (TableFamily). Film families without their own set get the F4 set
// of that layout; reflective media share one set for 264 patches and use the
// F4 set for any other count.
ByteCurveSet ByteTableCurves(bool layout264, bool film, Family family);

// The tone curve for a layout, media and table family. F3 and F9 (the
// plain-curve models) have a curve of their own for 264-patch film only;
// families without their own curve get the fall-back of that case.
const imaging::CurvePoint* ToneCurve(bool layout264, bool film, Family family);

}  // namespace profgen
