/*
 * Tests the input-curve stage: identity and power-law curves, lookups that clamp to a curve's
 * ends, log-log power fits of gray patches, byte-table remapping, and how the gray scale is taken
 * from a target. The helpers build a 24-patch gray ramp whose targets follow an exact power law,
 * so a fit can be checked against the exponent that made it. Several tests chain CollectGrayData,
 * FitLogLog and BuildPowerCurves in that order, measurements to fit to curves.
 */
#include "input_curves.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace profgen {
namespace {

// 24 gray patches, lightest first, on t = 255 × (c / 255)^gamma.
std::array<double, kGrayPatches> PowerLawDevice() {
    std::array<double, kGrayPatches> device;
    // Device codes run 250, 240, … down to 20 for k = 0…23, all positive so every patch has a
    // logarithm.
    for (int k = 0; k < kGrayPatches; ++k) device[k] = 250.0 - k * 10.0;
    return device;
}

std::array<double, kGrayPatches> PowerLawTargets(const std::array<double, kGrayPatches>& device, double gamma) {
    std::array<double, kGrayPatches> target;
    // In logs this is log t = (1 − gamma)·log 255 + gamma·log c, an exact line with slope gamma,
    // which is what the fit below must recover.
    for (int k = 0; k < kGrayPatches; ++k) target[k] = 255.0 * std::pow(device[k] / 255.0, gamma);
    return target;
}

TEST(InputCurves, IdentityCurvesMapValuesToThemselves) {
    InputCurves curves;
    BuildIdentityCurves(curves);
    for (const auto& curve : curves)
        for (int i = 0; i < kInputEntries; ++i) ASSERT_EQ(curve[i], i);
    // A fractional input is not rounded: 17.25 comes back as 17.25 on the identity curve.
    EXPECT_DOUBLE_EQ(MapThroughCurve(curves[0], 17.25), 17.25);
    EXPECT_DOUBLE_EQ(MapThroughCurve(curves[2], 255.0), 255.0);
}

TEST(InputCurves, MappingNeverReadsOutsideTheCurve) {
    InputCurve curve{};
    for (int i = 0; i < kInputEntries; ++i) curve[i] = 1000 + i;
    // Entries hold 1000…1255, so the result shows which entry was read: inputs above 255 give the
    // last entry.
    EXPECT_DOUBLE_EQ(MapThroughCurve(curve, 300.0), 1255.0);
    EXPECT_DOUBLE_EQ(MapThroughCurve(curve, 255.5), 1255.0);
    // Negative inputs and NaN both land on the first entry.
    EXPECT_DOUBLE_EQ(MapThroughCurve(curve, -4.0), 1000.0);
    EXPECT_DOUBLE_EQ(MapThroughCurve(curve, std::nan("")), 1000.0);
}

TEST(InputCurves, LogLogFitRecoversPowerLaw) {
    const auto device = PowerLawDevice();
    const PowerFit fit = FitLogLog(device, PowerLawTargets(device, 2.2));
    EXPECT_NEAR(fit.beta, 2.2, 1e-9);
    // exp(alpha) is the scale of t = e^alpha · c^beta, here 255 · 255^−2.2 from the helper's
    // formula.
    EXPECT_NEAR(std::exp(fit.alpha), 255.0 * std::pow(255.0, -2.2), 1e-12);
}

TEST(InputCurves, DenseFilmGraysEnterTheFitUnchanged) {
    // An IT8.7/1 gray scale from Y = 80 down to Y = 0.1 (density 3): its
    // darkest targets Y x 2.55 lie well below one device code.
    std::vector<PatchMeasurement> m(kGrayPatches);
    std::vector<PatchReference> r(kGrayPatches);
    const double gamma[3] = {1.8, 2.0, 2.2};
    for (int k = 0; k < kGrayPatches; ++k) {
        // Y falls geometrically from 80 at k = 0 to exactly 0.1 at k = 23, with a constant ratio
        // between neighbours.
        const double y = 80.0 * std::pow(0.1 / 80.0, k / 23.0);
        r[k].Y = y;
        // Inverting Y/100 = (c/255)^gamma means the target Y × 2.55 equals 255·(c/255)^gamma
        // exactly, so each channel is a pure power law even where the darkest target, 0.255, is
        // below one code.
        m[k].R = 255.0 * std::pow(y / 100.0, 1.0 / gamma[0]);
        m[k].G = 255.0 * std::pow(y / 100.0, 1.0 / gamma[1]);
        m[k].B = 255.0 * std::pow(y / 100.0, 1.0 / gamma[2]);
    }
    ASSERT_DOUBLE_EQ(r[23].Y, 0.1);
    const GrayData gray = CollectGrayData(m.data(), r.data(), kGrayPatches);
    for (int c = 0; c < 3; ++c) {
        const PowerFit fit = FitLogLog(gray.device[c], gray.target);
        EXPECT_NEAR(fit.beta, gamma[c], 1e-9) << c;
        // From 255·(c/255)^gamma the log scale is ln 255 − gamma·ln 255.
        EXPECT_NEAR(fit.alpha, std::log(255.0) * (1.0 - gamma[c]), 1e-9) << c;
        InputCurves curves;
        BuildPowerCurves({fit, fit, fit}, curves);
        for (int i = 0; i < kInputEntries; ++i)
            ASSERT_NEAR(curves[0][i], 255.0 * std::pow(i / 255.0, gamma[c] / 3.0), 1e-7) << c << " " << i;
    }
}

TEST(InputCurves, PowerCurvesAreCubeRootOfPredictedLuminance) {
    const auto device = PowerLawDevice();
    const PowerFit fit = FitLogLog(device, PowerLawTargets(device, 2.2));
    InputCurves curves;
    BuildPowerCurves({fit, fit, fit}, curves);
    for (int i = 0; i < kInputEntries; ++i)
        ASSERT_NEAR(curves[1][i], 255.0 * std::pow(i / 255.0, 2.2 / 3.0), 1e-7) << i;
}

TEST(InputCurves, PowerCurvesAreClippedToScale) {
    // A response that overshoots 255 well below the top of the range.
    InputCurves curves;
    // The first response grows four times as fast as c and passes 255 near c = 64; the second has
    // exponent −1, so code 0 maps to infinity; the third is the identity.
    BuildPowerCurves({PowerFit{std::log(4.0), 1.0}, PowerFit{0.0, -1.0}, PowerFit{0.0, 1.0}}, curves);
    for (const auto& curve : curves)
        for (double v : curve) {
            ASSERT_GE(v, 0.0);
            ASSERT_LE(v, 255.0);
        }
    EXPECT_EQ(curves[0][255], 255.0);
    EXPECT_EQ(curves[1][0], 255.0);  // 0^-1 is infinite
}

TEST(InputCurves, BlackGrayPatchesStillGiveFiniteCurves) {
    auto device = PowerLawDevice();
    auto target = PowerLawTargets(device, 2.2);
    // Zero and negative device codes and zero targets have no finite logarithm; the fit must still
    // come out finite and rising.
    device[23] = 0.0;
    device[21] = -1.0;
    target[22] = 0.0;
    target[23] = 0.0;
    const PowerFit fit = FitLogLog(device, target);
    ASSERT_TRUE(std::isfinite(fit.alpha));
    ASSERT_TRUE(std::isfinite(fit.beta));
    EXPECT_GT(fit.beta, 0.5);  // still a rising response
    InputCurves curves;
    BuildPowerCurves({fit, fit, fit}, curves);
    for (double v : curves[0]) ASSERT_TRUE(std::isfinite(v));
}

TEST(InputCurves, ByteTablesInterpolateAndStayInRange) {
    ByteTables tables;
    for (auto& t : tables)
        for (int j = 0; j < kInputEntries; ++j) t[j] = static_cast<uint8_t>(j < 255 ? j / 2 : 254);
    InputCurves curves{};
    curves[0][0] = 10.5;   // between 5 and 5: 5
    curves[0][1] = 11.5;   // between 5 and 6
    curves[0][2] = 255.0;  // exact last entry
    ApplyByteTables(tables, curves);
    EXPECT_DOUBLE_EQ(curves[0][0], 5.0);
    // 11.5 is halfway between entries 11 and 12, which hold 5 and 6, giving 5.5.
    EXPECT_DOUBLE_EQ(curves[0][1], 5.5);
    EXPECT_DOUBLE_EQ(curves[0][2], 254.0);
}

TEST(InputCurves, GrayDataComesFromTheLastPatchesUnmapped) {
    std::vector<PatchMeasurement> m(30);
    std::vector<PatchReference> r(30);
    for (int p = 0; p < 30; ++p) {
        m[p] = {double(p), double(p) + 0.5, double(p) + 0.25, 0, 0, 0};
        r[p].Y = p;
    }
    const GrayData gray = CollectGrayData(m.data(), r.data(), 30);
    // With 30 patches the gray scale is the last 24, patches 6…29: device[0][0] is patch 6's R,
    // device[1][23] patch 29's G (29.5), and each target is Y × 2.55.
    EXPECT_EQ(gray.device[0][0], 6.0);
    EXPECT_EQ(gray.device[1][23], 29.5);
    EXPECT_DOUBLE_EQ(gray.target[0], 6 * 2.55);
}

}  // namespace
}  // namespace profgen
