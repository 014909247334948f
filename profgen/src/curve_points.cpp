// Chooses among the generated control-point tables.
#include "curve_points.h"

#include "curve_point_data.h"

namespace profgen {
namespace {

// The first entry in table order that matches wins; any later duplicate is never reached.
const ByteCurveEntry* FindByteSet(bool layout264, bool film, Family family) {
    for (int i = 0; i < kByteCurveEntryCount; ++i) {
        const ByteCurveEntry& e = kByteCurveEntries[i];
        if (e.layout264 == layout264 && e.film == film && e.family == family) return &e;
    }
    return nullptr;
}

const ToneCurveEntry* FindTone(bool layout264, bool film, Family family, bool plainCurve) {
    for (int i = 0; i < kToneCurveEntryCount; ++i) {
        const ToneCurveEntry& e = kToneCurveEntries[i];
        if (e.layout264 == layout264 && e.film == film && e.family == family && e.plainCurve == plainCurve)
            return &e;
    }
    return nullptr;
}

bool IsPlainCurveFamily(Family family) { return family == Family::F3 || family == Family::F9; }

}  // namespace

ByteCurveSet ByteTableCurves(bool layout264, bool film, Family family) {
    const ByteCurveEntry* set = nullptr;
    // Plain-curve families and Family::None never look up a film set of their own.
    if (film) {
        if (family != Family::None && !IsPlainCurveFamily(family)) set = FindByteSet(layout264, true, family);
    } else if (layout264) {
        set = FindByteSet(true, false, Family::None);
    }
    // The fourth family's film set is the fall-back of its layout, and the
    // only set of reflective media outside the 264-patch layout.
    if (set == nullptr) set = FindByteSet(layout264, true, Family::F4);
    return {set->red, set->green, set->blue};
}

const imaging::CurvePoint* ToneCurve(bool layout264, bool film, Family family) {
    const ToneCurveEntry* curve = nullptr;
    // Plain-curve families look for the Family::None entry marked plainCurve. F9 on reflective
    // media, for example, finds none and takes the ordinary fall-back below.
    if (IsPlainCurveFamily(family))
        curve = FindTone(layout264, film, Family::None, true);
    else if (family != Family::None)
        curve = FindTone(layout264, film, family, false);
    // The unmarked Family::None entry of the case is dereferenced unchecked, so each layout and
    // media pair needs one.
    if (curve == nullptr) curve = FindTone(layout264, film, Family::None, false);
    return curve->points;
}

}  // namespace profgen
