// The three 4096-entry output curves of the A2B0 tag: clip ramps for L*, a*
// and b*, with the lightness curve quantised to bytes and optionally passed
// through the model's tone table.
#pragma once

#include <array>
#include <cstdint>

#include "profgen.h"

namespace profgen {

inline constexpr int kOutputEntries = 4096;

// The option toneMode: 0 clips and passes the lightness curve through the
// model's tone table, 1 ignores the clip values, anything else clips only.
enum ToneMode : int32_t {
    kToneModeTable = 0,
    kToneModeNoClip = 1,
    kToneModePlain = 2,
};

using OutputCurve = std::array<float, kOutputEntries>;
using OutputCurves = std::array<OutputCurve, 3>;  // L*, a*, b*
using ToneTable = std::array<uint8_t, 256>;

// Black and white fractions of one curve.
struct ClipPair {
    double black = 0.0;
    double white = 0.0;
};

// Value of entry index of the ramp that clips the fraction black to 0 and
// the fraction white to 1.
double RampValue(ClipPair clip, int index);

void BuildRamp(ClipPair clip, OutputCurve& curve);

// From the lightest and darkest gray patches' L' as looked up in the table.
ClipPair LightnessClipFromGrays(double lightestL, double darkestL);

// The clip pair of each curve for the options in force; lightnessFromGrays
// is used for curve 1 when normaliseLightness is set.
std::array<ClipPair, 3> ChooseClipPairs(const BuildOptions& options, int film, ClipPair lightnessFromGrays);

// Quantises curve 1 to multiples of 1/255; when tone is given each byte is
// first replaced by its tone-table entry. Returns 0 when the table could not
// be applied.
int QuantiseLightness(OutputCurve& curve, const ToneTable* tone);

// toneMode 0 passes the lightness curve through the model's tone table.
bool UsesToneTable(const BuildOptions& options);

}  // namespace profgen
