/*
 * Checks how ApplyDefaults rewrites requested build options for a model and medium. Requested
 * fills every checked field with values no default uses (curve mode 3, tone 7, normalise 9, and
 * 0.9 for four curve offsets), so each expectation shows whether a field was replaced.
 * ExpectDefaults then compares curve mode, tone, normalise, the reflective third white and the
 * film second and third offsets, which carry e.chroma only on film.
 */
#include "build_options.h"

#include <gtest/gtest.h>

#include "model_families.h"

namespace profgen {
namespace {

// Uses the family's first code with the given variant; a family that lists no code gives model 0.
int32_t ModelOf(Family family, uint16_t variant = 0) {
    uint16_t codes[8];
    if (FamilyCodes(family, codes, 8) < 1) return 0;
    return MakeModelId(codes[0], variant);
}

// A code in no family, which makes ApplyDefaults take its fall-back branch.
constexpr uint16_t kUnlistedCode = 0x7777;

BuildOptions Requested(int32_t present) {
    BuildOptions o{};
    o.useDefaults = 1;
    o.presentVariant = present;
    o.inputCurveMode = 3;
    o.toneMode = 7;
    o.normaliseLightness = 9;
    o.reflBlack1 = o.reflWhite3 = o.filmBlack1 = o.filmWhite3 = 0.9;
    return o;
}

struct Expected {
    int32_t mode, tone, normalise;
    double chroma, reflWhite3;
};

// reflBlack1, filmBlack1 and filmWhite1 are always cleared to 0, and presentVariant is kept as
// requested.
void ExpectDefaults(int32_t modelId, int32_t film, int32_t present, Expected e) {
    SCOPED_TRACE(testing::Message() << std::hex << modelId << " film " << film << " present " << present);
    const BuildOptions o = ApplyDefaults(Requested(present), modelId, film);
    EXPECT_EQ(o.inputCurveMode, e.mode);
    EXPECT_EQ(o.toneMode, e.tone);
    EXPECT_EQ(o.normaliseLightness, e.normalise);
    EXPECT_EQ(o.presentVariant, present);
    EXPECT_EQ(o.reflBlack1, 0.0);
    EXPECT_EQ(o.reflWhite3, e.reflWhite3);
    EXPECT_EQ(o.filmBlack1, 0.0);
    EXPECT_EQ(o.filmWhite1, 0.0);
    const double film2 = film ? e.chroma : 0.0;
    EXPECT_EQ(o.filmBlack2, film2);
    EXPECT_EQ(o.filmWhite2, film2);
    EXPECT_EQ(o.filmBlack3, film2);
    EXPECT_EQ(o.filmWhite3, film2);
}

TEST(BuildOptions, ReflectiveDefaults) {
    for (int present : {0, 1}) {
        ExpectDefaults(MakeModelId(kUnlistedCode, 0), 0, present, {2, 0, 0, 0, 0});
        ExpectDefaults(ModelOf(Family::F1), 0, present, {2, 0, 0, 0, 0});
        ExpectDefaults(ModelOf(Family::F3), 0, present, {4, 2, 0, 0, 0.005});
        ExpectDefaults(ModelOf(Family::F9), 0, present, {4, 2, 0, 0, 0.005});
    }
}

// Variant 5 of the third family still gets that family's reflective defaults, but on film it gets
// 2, 0, 0 and loses the normalising.
TEST(BuildOptions, PlainCurveModelsMatchOnTheCodeAlone) {
    ExpectDefaults(ModelOf(Family::F3, 5), 0, 0, {4, 2, 0, 0, 0.005});
    ExpectDefaults(ModelOf(Family::F3, 5), 1, 0, {2, 0, 0, 0, 0});
}

TEST(BuildOptions, FilmMainProfileDefaults) {
    // On film the main profile gets chroma 0.05, while the present variant gets 0.025 or, for the
    // third family, 0.
    ExpectDefaults(MakeModelId(kUnlistedCode, 0), 1, 0, {1, 0, 1, 0.05, 0});
    ExpectDefaults(ModelOf(Family::F7), 1, 0, {1, 0, 1, 0.05, 0});
    ExpectDefaults(ModelOf(Family::F1), 1, 0, {2, 0, 1, 0.05, 0});
    ExpectDefaults(ModelOf(Family::F9), 1, 0, {2, 0, 0, 0, 0});
}

TEST(BuildOptions, FilmPresentVariantDefaults) {
    ExpectDefaults(MakeModelId(kUnlistedCode, 0), 1, 1, {2, 0, 1, 0.025, 0});
    ExpectDefaults(ModelOf(Family::F1), 1, 1, {2, 0, 1, 0.025, 0});
    ExpectDefaults(ModelOf(Family::F3), 1, 1, {2, 0, 1, 0, 0});
}

// With useDefaults 0 the requested values come back unchanged, even for a family with defaults of
// its own.
TEST(BuildOptions, OptionsAsPassedWithoutDefaults) {
    BuildOptions o = Requested(0);
    o.useDefaults = 0;
    const BuildOptions out = ApplyDefaults(o, ModelOf(Family::F3), 1);
    EXPECT_EQ(out.inputCurveMode, 3);
    EXPECT_EQ(out.toneMode, 7);
    EXPECT_EQ(out.filmWhite3, 0.9);
}

}  // namespace
}  // namespace profgen
