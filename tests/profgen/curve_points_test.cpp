/*
 * Checks the point curves for every family, including None at 0, both layouts and both media. Each
 * curve starts at (0, 0), has strictly rising inputs and non-decreasing outputs, and ends at
 * (65535, 65535). A few measured points are spot-checked.
 */
#include "curve_points.h"

#include <gtest/gtest.h>

namespace profgen {
namespace {

// Counts the points up to the (65535, 65535) end, checking the shape.
int CheckedLength(const imaging::CurvePoint* curve) {
    EXPECT_EQ(curve[0].input, 0);
    EXPECT_EQ(curve[0].output, 0);
    int n = 1;
    // The loop also stops at kMaxCurvePoints, so a curve without its end fails the checks that
    // follow instead of running off the array.
    while (curve[n - 1].input != 65535 && n < imaging::kMaxCurvePoints) {
        EXPECT_GT(curve[n].input, curve[n - 1].input) << n;
        EXPECT_GE(curve[n].output, curve[n - 1].output) << n;
        ++n;
    }
    EXPECT_EQ(curve[n - 1].input, 65535);
    EXPECT_EQ(curve[n - 1].output, 65535);
    return n;
}

TEST(CurvePoints, EveryCurveRunsFromZeroToFullScale) {
    for (int f = 0; f <= kFamilyCount; ++f)
        for (bool layout264 : {false, true})
            for (bool film : {false, true}) {
                Family family = static_cast<Family>(f);
                ByteCurveSet set = ByteTableCurves(layout264, film, family);
                // Without the two end points, a channel curve has at most 28 inner points and a
                // tone curve exactly 24.
                for (const imaging::CurvePoint* c : {set.red, set.green, set.blue}) EXPECT_LE(CheckedLength(c) - 2, 28);
                EXPECT_EQ(CheckedLength(ToneCurve(layout264, film, family)) - 2, 24);
            }
}

TEST(CurvePoints, SeventhFamilyFilmRedStartsWithItsMeasuredPoints) {
    const imaging::CurvePoint* red = ByteTableCurves(true, true, Family::F7).red;
    const uint16_t x[] = {0, 2075, 3841, 5506, 7108, 8666, 10190};
    const uint16_t y[] = {0, 0, 0, 4, 72, 729, 2581};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(red[i].input, x[i]);
        EXPECT_EQ(red[i].output, y[i]);
    }
}

TEST(CurvePoints, FallBackToneCurveIsTheMeasuredOne) {
    const imaging::CurvePoint* c = ToneCurve(true, false, Family::None);
    EXPECT_EQ(c[1].input, 2724);
    EXPECT_EQ(c[1].output, 565);
    EXPECT_EQ(c[13].input, 28874);
    EXPECT_EQ(c[13].output, 28604);
    EXPECT_EQ(c[24].input, 58231);
    EXPECT_EQ(c[24].output, 58211);
    EXPECT_EQ(c[25].input, 65535);
    // The fourth family gets the very same array as the fall-back curve, since the pointers
    // compare equal.
    EXPECT_EQ(ToneCurve(true, false, Family::F4), c);
}

}  // namespace
}  // namespace profgen
