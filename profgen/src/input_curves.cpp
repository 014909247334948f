/*
 * Builds the three input curves from the gray-scale patches: CollectGrayData takes the last 24
 * patches, FitLogLog fits each channel's power law, and BuildPowerCurves turns the fits into
 * curves, which ApplyByteTables can pass through per-channel byte tables. MapThroughCurve and
 * MapPatches then carry device values through the finished curves, in place.
 */
#include "input_curves.h"

#include <algorithm>
#include <cmath>

#include "solvers.h"

namespace profgen {
namespace {

constexpr double kScaleMax = 255.0;
// Y on 0..100 times 2.55 gives targets on the curves' 0..255 scale.
constexpr double kTargetPerY = 2.55;
// Stands in for an argument the logarithm cannot take (zero, negative, not a
// number). Far below any real measurement: film grays reach targets of 0.1
// and less, and every positive value must enter the fit as it is.
constexpr double kLogFloor = 1e-6;

double Clamp255(double v) {
    if (!(v >= 0.0)) return 0.0;  // NaN too
    return std::min(v, kScaleMax);
}

double SafeLog(double v) { return v > 0.0 && std::isfinite(v) ? std::log(v) : std::log(kLogFloor); }

double Channel(const PatchMeasurement& m, int c) { return c == 0 ? m.R : c == 1 ? m.G : m.B; }

double& Channel(PatchMeasurement& m, int c) { return c == 0 ? m.R : c == 1 ? m.G : m.B; }

}  // namespace

bool IsSupportedCurveMode(int32_t mode) {
    return mode == kCurvesPower || mode == kCurvesPowerThroughBytes || mode == kCurvesStored ||
           mode == kCurvesIdentity;
}

GrayData CollectGrayData(const PatchMeasurement* measurements, const PatchReference* references, int count) {
    GrayData gray{};
    // The gray patches are the last 24 of the array, so count must be at least 24.
    const int first = count - kGrayPatches;
    for (int k = 0; k < kGrayPatches; ++k) {
        for (int c = 0; c < 3; ++c) gray.device[c][k] = Channel(measurements[first + k], c);
        gray.target[k] = references[first + k].Y * kTargetPerY;
    }
    return gray;
}

PowerFit FitLogLog(const std::array<double, kGrayPatches>& device, const std::array<double, kGrayPatches>& target) {
    Matrix design(kGrayPatches, 2), observed(kGrayPatches, 1);
    for (int k = 0; k < kGrayPatches; ++k) {
        design.at(k, 0) = 1.0;
        design.at(k, 1) = SafeLog(device[k]);
        observed.at(k, 0) = SafeLog(target[k]);
    }
    Matrix normal, inverse, projected, solution;
    NormalMatrix(design, normal);
    // A failed inversion or a non-finite solution gives the default fit, alpha 0 and beta 1, which
    // predicts target = device.
    if (!InvertOrRidge(normal, inverse)) return {};
    MultiplyTransposed(design, observed, projected);
    Multiply(inverse, projected, solution);
    if (!AllFinite(solution.cells.data(), 2)) return {};
    return {solution.at(0, 0), solution.at(1, 0)};
}

void BuildIdentityCurves(InputCurves& curves) {
    // With gamma 1 each entry works out to its own index: i / 255 × 255 + 0.5, truncated.
    constexpr double gamma = 1.0;
    for (auto& curve : curves)
        for (int i = 0; i < kInputEntries; ++i)
            curve[i] = std::trunc(kScaleMax * std::pow(i / kScaleMax, 1.0 / gamma) + 0.5);
}

void BuildPowerCurves(const std::array<PowerFit, 3>& fits, InputCurves& curves) {
    for (int c = 0; c < 3; ++c) {
        const double gain = std::exp(fits[c].alpha);
        for (int i = 0; i < kInputEntries; ++i) {
            const double response = gain * std::pow(static_cast<double>(i), fits[c].beta);
            // Example, alpha 0 and beta 1: i = 32 gives 255 × cbrt(32 / 255) ≈ 127.6; an infinite
            // result becomes 255 and NaN becomes 0 through Clamp255.
            curves[c][i] = Clamp255(kScaleMax * std::cbrt(response / kScaleMax));
        }
    }
}

void ApplyByteTables(const ByteTables& tables, InputCurves& curves) {
    for (int c = 0; c < 3; ++c)
        for (double& v : curves[c]) {
            const double x = Clamp255(v);
            const int j = static_cast<int>(x);
            const double phi = x - j;
            // phi is 0 at 255, so the exact branch keeps j + 1 from reaching index 256; v = 10.25
            // gives 0.75 × t[10] + 0.25 × t[11].
            const double mapped = phi == 0.0 ? tables[c][j] : (1.0 - phi) * tables[c][j] + phi * tables[c][j + 1];
            v = Clamp255(mapped);
        }
}

double MapThroughCurve(const InputCurve& curve, double value) {
    const double v = Clamp255(value);
    const int j = static_cast<int>(v);
    // The same guard as for the byte tables: an exact 255 never reads curve[256].
    if (v == j) return curve[j];
    return (j + 1 - v) * curve[j] + (v - j) * curve[j + 1];
}

void MapPatches(const InputCurves& curves, PatchMeasurement* measurements, int first, int n) {
    for (int p = first; p < first + n; ++p)
        for (int c = 0; c < 3; ++c) Channel(measurements[p], c) = MapThroughCurve(curves[c], Channel(measurements[p], c));
}

}  // namespace profgen
