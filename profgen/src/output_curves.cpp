/*
 * Turns clip fractions into the three output ramps and quantises the lightness ramp.
 * ChooseClipPairs picks each curve's fractions from the film or reflective options, or uses the
 * gray-patch pair for curve 1. BuildRamp samples RampValue at every entry. QuantiseLightness then
 * rounds curve 1 to bytes, passing them through a tone table when one is given.
 */
#include "output_curves.h"

#include <algorithm>
#include <cmath>

#include "curve_tables.h"

namespace profgen {
namespace {

// The darkest and lightest gray patches never clip less than this.
constexpr double kMinimumGrayClip = 0.01;
// Options come from the caller; beyond these limits a clip has no further
// effect, and the limit keeps the index arithmetic inside int.
constexpr double kClipLimit = 2.0;

// A fraction that is not finite counts as no clip at all.
double SaneClip(double v) {
    if (!std::isfinite(v)) return 0.0;
    return std::clamp(v, -kClipLimit, kClipLimit);
}

}  // namespace

double RampValue(ClipPair clip, int index) {
    // Black 0.01 and white 0.02 give g = 40 and l = 4014. Entries up to 40 are 0, entries beyond
    // 4014 are 1, and entry 2027 is 1987 / 3974, about 0.5.
    const int g = static_cast<int>(SaneClip(clip.black) * kOutputEntries);
    const int l = static_cast<int>(kOutputEntries - SaneClip(clip.white) * kOutputEntries);
    if (index <= g) return 0.0;
    if (index > l) return 1.0;
    // Both fractions at zero give l - g = 4096, so the plain index / 4096 ramp is used. When l <=
    // g, the two checks above already cover every index, so this division is never reached.
    if (l - g < kOutputEntries) return static_cast<double>(index - g) / (l - g);
    return static_cast<double>(index) / kOutputEntries;
}

void BuildRamp(ClipPair clip, OutputCurve& curve) {
    for (int i = 0; i < kOutputEntries; ++i) curve[i] = static_cast<float>(RampValue(clip, i));
}

ClipPair LightnessClipFromGrays(double lightestL, double darkestL) {
    double white = 1.0 - lightestL / 255.0;
    double black = std::max(darkestL / 255.0, kMinimumGrayClip);
    // White is counted on top of black. Lightest 245 and darkest 10 give black 0.039 and white
    // 0.039 + 0.039 = 0.078.
    white = std::max(white, kMinimumGrayClip) + black;
    return {black, white};
}

std::array<ClipPair, 3> ChooseClipPairs(const BuildOptions& o, int film, ClipPair lightnessFromGrays) {
    std::array<ClipPair, 3> pairs;
    // With toneMode 1 all pairs stay zero, so each ramp becomes the plain index / 4096 ramp.
    if (o.toneMode != kToneModeNoClip) {
        if (film) pairs = {{{o.filmBlack1, o.filmWhite1}, {o.filmBlack2, o.filmWhite2}, {o.filmBlack3, o.filmWhite3}}};
        else pairs = {{{o.reflBlack1, o.reflWhite1}, {o.reflBlack2, o.reflWhite2}, {o.reflBlack3, o.reflWhite3}}};
    }
    if (o.normaliseLightness) pairs[0] = lightnessFromGrays;
    return pairs;
}

int QuantiseLightness(OutputCurve& curve, const ToneTable* tone) {
    std::array<uint8_t, kOutputEntries> bytes;
    for (int i = 0; i < kOutputEntries; ++i)
        bytes[i] = static_cast<uint8_t>(std::clamp(curve[i], 0.0f, 1.0f) * 255.0);
    static_assert(kLightnessBytes == kOutputEntries);
    if (tone && !ApplyToneTable(tone->data(), bytes.data())) return 0;
    for (int i = 0; i < kOutputEntries; ++i) curve[i] = static_cast<float>(bytes[i] / 255.0);
    return 1;
}

bool UsesToneTable(const BuildOptions& options) { return options.toneMode == kToneModeTable; }

}  // namespace profgen
