/*
 * Tests the 4096-entry output curves: the plain ramp i/4096, black and white clip fractions that
 * zero the bottom of the ramp and saturate its top, clip pairs taken from gray end points or
 * chosen from build options by media, tone mode and lightness normalisation, and byte quantisation
 * of the lightness curve.
 */
#include "output_curves.h"

#include <cmath>

#include <gtest/gtest.h>

namespace profgen {
namespace {

// Every field holds a distinct value, so each assertion shows which option was picked: the digit
// after the point is the channel, the second digit 1 for black and 2 for white.
BuildOptions ClipOptions() {
    BuildOptions o{};
    o.reflBlack1 = 0.11; o.reflWhite1 = 0.12;
    o.reflBlack2 = 0.21; o.reflWhite2 = 0.22;
    o.reflBlack3 = 0.31; o.reflWhite3 = 0.32;
    o.filmBlack1 = 0.41; o.filmWhite1 = 0.42;
    o.filmBlack2 = 0.51; o.filmWhite2 = 0.52;
    o.filmBlack3 = 0.61; o.filmWhite3 = 0.62;
    o.toneMode = 2;
    return o;
}

TEST(OutputCurves, PlainRampEndsBelowOne) {
    OutputCurve curve;
    BuildRamp({0, 0}, curve);
    for (int i = 0; i < kOutputEntries; ++i) ASSERT_EQ(curve[i], i / 4096.0f);
    // 4095/4096 · 65535 truncates to 65519, so the plain ramp stops short of 65535.
    EXPECT_EQ(static_cast<int>(curve[4095] * 65535.0), 65519);
}

TEST(OutputCurves, FivePercentClipsAt204And3891) {
    OutputCurve curve;
    BuildRamp({0.05, 0.05}, curve);
    // 5 % of 4096 is 204.8 and 95 % is 3891.2; entries up to 204 are 0, from 3891 on 1, and
    // between them (i − 204)/3687, e.g. 796/3687 at entry 1000.
    EXPECT_EQ(curve[204], 0.0f);
    EXPECT_GT(curve[205], 0.0f);
    EXPECT_LT(curve[3890], 1.0f);
    EXPECT_EQ(curve[3891], 1.0f);
    EXPECT_EQ(curve[3892], 1.0f);
    EXPECT_EQ(curve[4095], 1.0f);
    EXPECT_FLOAT_EQ(curve[1000], (1000 - 204) / 3687.0f);
}

TEST(OutputCurves, PresentVariantClipsAt102And3993) {
    // 2.5 % gives 102.4 and 3993.6, so entry 102 is the last 0 and 3993 the first 1.
    EXPECT_EQ(RampValue({0.025, 0.025}, 102), 0.0);
    EXPECT_GT(RampValue({0.025, 0.025}, 103), 0.0);
    EXPECT_LT(RampValue({0.025, 0.025}, 3992), 1.0);
    EXPECT_EQ(RampValue({0.025, 0.025}, 3993), 1.0);
    EXPECT_EQ(RampValue({0.025, 0.025}, 3994), 1.0);
}

TEST(OutputCurves, OverlappingAndUnreasonableClipsStayInRange) {
    // Overlapping clips, NaN, huge and negative fractions must all still keep every entry within
    // 0…1.
    for (ClipPair clip : {ClipPair{0.7, 0.6}, ClipPair{std::nan(""), 1e300}, ClipPair{-5.0, -5.0}})
        for (int i = 0; i < kOutputEntries; ++i) {
            const double v = RampValue(clip, i);
            ASSERT_TRUE(v >= 0.0 && v <= 1.0) << clip.black << " " << clip.white << " " << i;
        }
}

TEST(OutputCurves, GrayEndPointsGiveLightnessClip) {
    // Gray end points at 90 % and 5 % of 255 give a black clip of 0.05 and a white clip of 0.15;
    // end points at 255 and 0 give 0.01 and 0.02 instead.
    const ClipPair clip = LightnessClipFromGrays(229.5, 12.75);
    EXPECT_DOUBLE_EQ(clip.black, 0.05);
    EXPECT_DOUBLE_EQ(clip.white, 0.1 + 0.05);
    const ClipPair floor = LightnessClipFromGrays(255.0, 0.0);
    EXPECT_DOUBLE_EQ(floor.black, 0.01);
    EXPECT_DOUBLE_EQ(floor.white, 0.02);
}

TEST(OutputCurves, ClipPairsFollowMediaToneModeAndNormalisation) {
    BuildOptions o = ClipOptions();
    // Media 0 takes the reflective pairs and media 1 the film pairs; the lightness clip passed in
    // is not used yet.
    auto pairs = ChooseClipPairs(o, 0, {0.9, 0.9});
    EXPECT_EQ(pairs[0].black, 0.11);
    EXPECT_EQ(pairs[2].white, 0.32);
    pairs = ChooseClipPairs(o, 1, {0.9, 0.9});
    EXPECT_EQ(pairs[1].black, 0.51);
    EXPECT_EQ(pairs[2].white, 0.62);
    o.normaliseLightness = 1;
    // With normalisation on, the given lightness clip becomes channel 0's pair.
    pairs = ChooseClipPairs(o, 1, {0.9, 0.8});
    EXPECT_EQ(pairs[0].black, 0.9);
    EXPECT_EQ(pairs[0].white, 0.8);
    o.toneMode = 1;
    // Tone mode 1 leaves the other two channels with zero clips.
    pairs = ChooseClipPairs(o, 1, {0.9, 0.8});
    EXPECT_EQ(pairs[0].black, 0.9);
    EXPECT_EQ(pairs[1].black, 0.0);
    EXPECT_EQ(pairs[2].white, 0.0);
}

TEST(OutputCurves, LightnessIsQuantisedToBytesWithoutToneTable) {
    OutputCurve curve;
    BuildRamp({0, 0}, curve);
    // A null tone table still succeeds and returns 1.
    ASSERT_EQ(QuantiseLightness(curve, nullptr), 1);
    for (int i = 0; i < kOutputEntries; ++i) {
        // Each entry becomes a byte, i/4096 · 255 rounded down, then back over 255: entry 17 gives
        // 1.058 → 1/255.
        const double byte = std::trunc(i / 4096.0 * 255.0);
        ASSERT_EQ(curve[i], static_cast<float>(byte / 255.0)) << i;
    }
    EXPECT_EQ(curve[17], 1 / 255.0f);
}

}  // namespace
}  // namespace profgen
