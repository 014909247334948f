// The three 256-entry input curves (red, green, blue, values on 0..255)
// built from the 24 gray-scale patches, and the mapping of device values
// through them.
#pragma once

#include <array>
#include <cstdint>

#include "profgen.h"

namespace profgen {

inline constexpr int kInputEntries = 256;
inline constexpr int kGrayPatches = 24;

using InputCurve = std::array<double, kInputEntries>;
using InputCurves = std::array<InputCurve, 3>;
using ByteTable = std::array<uint8_t, kInputEntries>;
using ByteTables = std::array<ByteTable, 3>;

// How the curves are made; other values are refused.
enum InputCurveMode : int32_t {
    kCurvesPower = 0,
    kCurvesPowerThroughBytes = 1,
    kCurvesStored = 2,
    kCurvesIdentity = 4,
};

bool IsSupportedCurveMode(int32_t mode);

// Device values of the gray patches as found in the caller's array and
// their targets Y × 2.55, lightest first.
struct GrayData {
    std::array<std::array<double, kGrayPatches>, 3> device;
    std::array<double, kGrayPatches> target;
};

GrayData CollectGrayData(const PatchMeasurement* measurements, const PatchReference* references, int count);

// target ≈ e^alpha × device^beta.
struct PowerFit {
    double alpha = 0.0;
    double beta = 1.0;
};

// Least squares of ln target on (1, ln device). A value that has no
// logarithm (zero, negative, not finite) is taken as a tiny positive floor,
// so a black patch cannot make the fit infinite; every positive value is
// used exactly.
PowerFit FitLogLog(const std::array<double, kGrayPatches>& device, const std::array<double, kGrayPatches>& target);

void BuildIdentityCurves(InputCurves& curves);

// Cube root of the predicted relative luminance, on 0..255, clamped.
void BuildPowerCurves(const std::array<PowerFit, 3>& fits, InputCurves& curves);

// Passes each curve through its channel's byte table by linear interpolation.
void ApplyByteTables(const ByteTables& tables, InputCurves& curves);

// A value on 0..255 through a curve by linear interpolation. Values outside
// 0..255 are limited to it; a value that is not a number counts as 0.
double MapThroughCurve(const InputCurve& curve, double value);

// R, G, B of patches [first, first + n) through their curves, in place.
void MapPatches(const InputCurves& curves, PatchMeasurement* measurements, int first, int n);

}  // namespace profgen
