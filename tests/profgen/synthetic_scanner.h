// A smooth synthetic scanner and colour target: patches spread over the
// device gamut, reference XYZ from a known primaries matrix, device codes from
// a per-channel power law. Shared by the tests, the benchmark and the demo.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "profgen.h"

namespace synthetic {

inline constexpr int kGrayPatches = 24;
// The ICC connection-space white, as the profile and LittleCMS use it, so
// that the references are the L*a*b* a profile is read back in.
inline constexpr std::array<double, 3> kD50 = {96.42, 100.0, 82.49};
// Linear device RGB to XYZ (0..1), D50-adapted primaries; rows X, Y, Z.
inline constexpr std::array<std::array<double, 3>, 3> kPrimaries = {{
    {0.4360747, 0.3850649, 0.1430804},
    {0.2225045, 0.7168786, 0.0606169},
    {0.0139322, 0.0971045, 0.7141733},
}};
inline constexpr std::array<double, 3> kGamma = {2.2, 2.0, 2.4};

struct Target {
    std::vector<PatchMeasurement> measurements;
    std::vector<PatchReference> references;
    int count() const { return static_cast<int>(measurements.size()); }
};

inline double LabF(double t) {
    constexpr double e = 216.0 / 24389.0, k = 24389.0 / 27.0;
    return t > e ? std::cbrt(t) : (k * t + 16.0) / 116.0;
}

// XYZ on 0..100 to L*, a*, b* under D50.
inline std::array<double, 3> XyzToLab(double X, double Y, double Z) {
    const double fx = LabF(X / kD50[0]), fy = LabF(Y / kD50[1]), fz = LabF(Z / kD50[2]);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

// One patch from linear device RGB in 0..1.
inline void MakePatch(const std::array<double, 3>& linear, PatchMeasurement& m, PatchReference& r) {
    double xyz[3];
    for (int t = 0; t < 3; ++t)
        xyz[t] = 100.0 * (kPrimaries[t][0] * linear[0] + kPrimaries[t][1] * linear[1] + kPrimaries[t][2] * linear[2]);
    const auto lab = XyzToLab(xyz[0], xyz[1], xyz[2]);
    m = {255.0 * std::pow(linear[0], 1.0 / kGamma[0]), 255.0 * std::pow(linear[1], 1.0 / kGamma[1]),
         255.0 * std::pow(linear[2], 1.0 / kGamma[2]), xyz[0], xyz[1], xyz[2]};
    r = {xyz[0], xyz[1], xyz[2], lab[0], lab[1], lab[2]};
}

// n patches from position first on, on a pseudo-random spread of device
// codes 6..250 drawn from the stream seed.
inline void SpreadPatches(Target& target, int first, int n, uint32_t seed) {
    uint32_t state = seed;
    auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / 16777216.0;
    };
    for (int p = first; p < first + n; ++p) {
        std::array<double, 3> linear;
        for (int c = 0; c < 3; ++c) linear[c] = std::pow((6.0 + 244.0 * next()) / 255.0, kGamma[c]);
        MakePatch(linear, target.measurements[p], target.references[p]);
    }
}

// colourPatches patches on a pseudo-random spread of device codes 6..250,
// then 24 neutral steps, lightest first.
inline Target MakeTarget(int colourPatches = 264) {
    Target target;
    target.measurements.resize(colourPatches + kGrayPatches);
    target.references.resize(colourPatches + kGrayPatches);
    SpreadPatches(target, 0, colourPatches, 12345u);
    for (int k = 0; k < kGrayPatches; ++k) {
        const double level = 0.9 * std::pow(0.003 / 0.9, k / 23.0);
        MakePatch({level, level, level}, target.measurements[colourPatches + k], target.references[colourPatches + k]);
    }
    return target;
}

// Colours the scanner renders that no target holds: device values and the
// references they stand for, to judge a profile on colours it never saw.
inline Target RenderColours(int count, uint32_t seed) {
    Target colours;
    colours.measurements.resize(count);
    colours.references.resize(count);
    SpreadPatches(colours, 0, count, seed);
    return colours;
}

// Options with the defaults switched off: plain ramps, no tone table.
inline BuildOptions PlainOptions(int32_t inputCurveMode) {
    BuildOptions o{};
    o.inputCurveMode = inputCurveMode;
    o.toneMode = 2;
    return o;
}

}  // namespace synthetic
