/*
 * Fills in a call's default options when useDefaults is set, and otherwise returns a copy
 * unchanged. All twelve clip values are cleared first. Then the curve mode, tone mode, lightness
 * normalisation and the few non-zero clips are chosen from the media, the present variant and the
 * model's plain-curve and film-normalised membership.
 */
#include "build_options.h"

#include "input_curves.h"
#include "model_families.h"
#include "output_curves.h"

namespace profgen {
namespace {

constexpr double kPlainBlueWhiteClip = 0.005;
constexpr double kFilmChromaClipMain = 0.05;
constexpr double kFilmChromaClipPresent = 0.025;

void ClearClips(BuildOptions& o) {
    o.reflBlack1 = o.reflWhite1 = o.reflBlack2 = o.reflWhite2 = o.reflBlack3 = o.reflWhite3 = 0.0;
    o.filmBlack1 = o.filmWhite1 = o.filmBlack2 = o.filmWhite2 = o.filmBlack3 = o.filmWhite3 = 0.0;
}

void ApplyReflectiveDefaults(BuildOptions& o, bool plain) {
    o.inputCurveMode = plain ? kCurvesIdentity : kCurvesStored;
    o.toneMode = plain ? kToneModePlain : kToneModeTable;
    o.normaliseLightness = 0;
    // Plain reflective models get only the third white clip; every other reflective clip stays
    // zero.
    if (plain) o.reflWhite3 = kPlainBlueWhiteClip;
}

void ApplyFilmDefaults(BuildOptions& o, bool plain, bool normalised) {
    const bool present = o.presentVariant != 0;
    // For example, a plain, non-normalised model on the main variant gets 0 here and stored
    // curves, and a non-plain one gets 1 and power-through-bytes curves.
    o.normaliseLightness = (normalised || present || !plain) ? 1 : 0;
    o.inputCurveMode = (normalised || present || plain) ? kCurvesStored : kCurvesPowerThroughBytes;
    o.toneMode = kToneModeTable;
    const double chroma = plain ? 0.0 : present ? kFilmChromaClipPresent : kFilmChromaClipMain;
    // Only the second and third film pairs get the chroma clip; the first pair keeps the zero set
    // by ClearClips.
    o.filmBlack2 = o.filmWhite2 = o.filmBlack3 = o.filmWhite3 = chroma;
}

}  // namespace

BuildOptions ApplyDefaults(const BuildOptions& options, int32_t modelId, int32_t film) {
    BuildOptions o = options;
    if (!o.useDefaults) return o;
    ClearClips(o);
    const bool plain = IsPlainCurveModel(modelId);
    if (film) ApplyFilmDefaults(o, plain, IsFilmNormalisedModel(modelId));
    else ApplyReflectiveDefaults(o, plain);
    return o;
}

}  // namespace profgen
