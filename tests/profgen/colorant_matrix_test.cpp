/*
 * Fits per-channel gray polynomials and a 3×3 colorant matrix to a synthetic scanner target whose
 * primaries and white are known. The tests check that the fit recovers them and that the input
 * measurements stay untouched. They also check that degenerate input (gray patches only, or
 * identical patches) still gives finite entries.
 */
#include "colorant_matrix.h"

#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "synthetic_scanner.h"

namespace profgen {
namespace {

// The gray polynomials scale each channel to the white's tristimulus value,
// so the fitted rows are the primaries divided by that white.
void ExpectPrimaries(const ColorantMatrix& m, double tolerance) {
    // The matrix is row-major: m[t * 3 + c] is row t, column c.
    for (int t = 0; t < 3; ++t)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[t * 3 + c], synthetic::kPrimaries[t][c] * 100.0 / synthetic::kD50[c], tolerance)
                << "row " << t << " column " << c;
}

TEST(ColorantMatrix, PolynomialEvaluationConstantFirst) {
    // The coefficients run from the constant up: 1 + 2·2 + 1·2^5 = 37.
    EXPECT_DOUBLE_EQ(EvaluatePolynomial({1, 2, 0, 0, 0, 1}, 2.0), 1 + 4 + 32);
}

TEST(ColorantMatrix, GrayPolynomialLinearisesTheChannel) {
    const auto target = synthetic::MakeTarget();
    const GrayPolynomial p = FitGrayPolynomial(target.measurements.data(), target.count(), 1);
    // Green: Y = 100 × (code / 255)^2.
    for (double code : {20.0, 128.0, 240.0}) EXPECT_NEAR(EvaluatePolynomial(p, code), 100 * std::pow(code / 255, 2.0), 0.2);
}

TEST(ColorantMatrix, RecoversTheScannerPrimaries) {
    const auto target = synthetic::MakeTarget();
    const auto before = target.measurements;
    ExpectPrimaries(FitColorantMatrix(target.measurements.data(), target.count()), 0.01);
    // Comparing against the copy taken before shows the fit does not write into the measurements.
    EXPECT_EQ(std::memcmp(before.data(), target.measurements.data(), before.size() * sizeof(before[0])), 0);
}

TEST(ColorantMatrix, GrayScaleOnlyStillGivesAMatrix) {
    auto target = synthetic::MakeTarget(0);
    // Only the first kGrayPatches measurements, the neutrals, are passed.
    const ColorantMatrix m = FitColorantMatrix(target.measurements.data(), synthetic::kGrayPatches);
    for (double v : m) EXPECT_TRUE(std::isfinite(v));
    // Neutrals alone only fix how each row maps the white onto itself.
    const auto& w = synthetic::kD50;
    // Applying row t to the D50 white must give the white's own t component within 0.5.
    for (int t = 0; t < 3; ++t) EXPECT_NEAR(m[t * 3] * w[0] + m[t * 3 + 1] * w[1] + m[t * 3 + 2] * w[2], w[t], 0.5) << t;
}

TEST(ColorantMatrix, IdenticalPatchesGiveFiniteEntries) {
    // First all zeros, then 40 identical patches; the least-squares system has no unique solution,
    // yet no entry may become NaN or infinite.
    std::vector<PatchMeasurement> m(40, PatchMeasurement{0, 0, 0, 0, 0, 0});
    for (double v : FitColorantMatrix(m.data(), 40)) EXPECT_TRUE(std::isfinite(v));
    for (auto& p : m) p = {100, 100, 100, 30, 31, 25};
    for (double v : FitColorantMatrix(m.data(), 40)) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace profgen
