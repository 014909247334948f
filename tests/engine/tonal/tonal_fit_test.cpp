/*
 * Checks the least-squares fit of a six-coefficient tone polynomial, the fit of a 3×3 colour
 * matrix and the inversion of a 3×3 matrix. Each test builds exact data from known coefficients or
 * a known matrix, runs the fit or the inversion, and compares the result with the truth, with
 * exact expected values, or with the identity. The refusal cases check that the calls return false
 * when the input cannot determine a unique answer.
 */
#include "tonal/tonal_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace tqx::engine {
namespace {

TEST(TonalFit, RecoversAQuinticOverSixteenBitValues) {
    // Sums of tenth powers of values near 65535 span fifty orders of
    // magnitude; elimination on them must still recover the curve.
    const TonePolynomial truth = {120.0, 0.8, 2e-6, -3e-11, 4e-16, -2e-21};
    std::vector<double> x, y;
    // Seven sample points give one more equation than the six unknowns. The points checked
    // afterwards include 44000 and 60000, which were not sampled, and 65535, which lies past the
    // last sample.
    for (double v : {30000.0, 36000.0, 41000.0, 47000.0, 52000.0, 58000.0, 65000.0}) {
        x.push_back(v);
        y.push_back(Evaluate(truth, v));
    }
    TonePolynomial fit{};
    ASSERT_TRUE(FitTonePolynomial(x, y, &fit));
    for (double v : {30000.0, 44000.0, 60000.0, 65535.0}) EXPECT_NEAR(Evaluate(fit, v), Evaluate(truth, v), 0.05);
}

TEST(TonalFit, RefusesPointsThatDoNotDetermineTheCurve) {
    TonePolynomial fit{};
    const std::vector<double> repeated = {100, 100, 100, 200, 200, 300, 300};  // three distinct values
    // There are seven points but only three distinct abscissae, so the six coefficients are not
    // determined and the fit must fail.
    EXPECT_FALSE(FitTonePolynomial(repeated, {1, 2, 3, 4, 5, 6, 7}, &fit));
    // Five points are fewer than the six coefficients.
    EXPECT_FALSE(FitTonePolynomial({1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, &fit));
    // All seven abscissae are zero, so only the constant term could be fixed.
    EXPECT_FALSE(FitTonePolynomial(std::vector<double>(7, 0.0), std::vector<double>(7, 1.0), &fit));
}

// The drivers were made for the coefficients of the plain method: normal
// equations in powers of the device value itself, eliminated without
// pivoting. Rescaling the values first gives the same curve but coefficients
// that differ from the tenth digit on.
TEST(TonalFit, CoefficientsAreThoseOfThePlainNormalEquations) {
    const std::vector<double> r = {17202, 14745, 12287, 9830, 7372, 4915, 2457};
    const std::vector<double> x = {18349, 15728, 13107, 10485, 7864, 5242, 2621};
    // Hexadecimal floating literals make each expected coefficient an exact double.
    const TonePolynomial expected = {0x1.2520aeb985c1ep+2,  0x1.104441bfe1e1dp+0, 0x1.6f3947401bf63p-21,
                                     -0x1.1e074e7394fc7p-34, 0x1.983be27b747efp-49, -0x1.b740486800698p-65};
    TonePolynomial fit{};
    // The first vector is the abscissa and the second the value, so this fits x as a function of
    // r.
    ASSERT_TRUE(FitTonePolynomial(r, x, &fit));
    // The tolerance is relative to each coefficient, because the coefficients' magnitudes differ
    // by many powers of two.
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NEAR(fit[k], expected[k], 1e-12 * std::abs(expected[k])) << k;
}

TEST(TonalFit, WellFormedMatrixIsInvertedByThePlainElimination) {
    const Matrix3 m = {{{0.41, 0.36, 0.18}, {0.21, 0.72, 0.07}, {0.02, 0.12, 0.95}}};
    // EXPECT_EQ compares bit for bit, so any change in the order of the elimination steps or in
    // their rounding fails here.
    const Matrix3 expected = {{{0x1.a081bb2b4b040p+1, -0x1.8b0d76def21f1p+0, -0x1.017333942abb1p-1},
                               {-0x1.e8838bcd60c68p-1, 0x1.dbd0606e29363p+0, 0x1.670c8e8de73dap-5},
                               {0x1.aa1fc8216135bp-5, -0x1.9e4990cb1e826p-3, 0x1.0ec431d535c4cp+0}}};
    Matrix3 inv{};
    ASSERT_TRUE(Invert(m, &inv));
    EXPECT_EQ(inv, expected);
}

TEST(TonalFit, ColourMatrixAndItsInverse) {
    const Matrix3 truth = {{{0.41, 0.36, 0.18}, {0.21, 0.72, 0.07}, {0.02, 0.12, 0.95}}};
    std::vector<Vector3> rgb, xyz;
    for (int i = 0; i < 40; ++i) {
        // Multiplying by 37, 91 and 53 modulo 255 gives components from 0 to 254 that vary
        // independently across the 40 samples.
        Vector3 c = {double(i * 37 % 255), double(i * 91 % 255), double(i * 53 % 255)};
        Vector3 o{};
        // Each output is truth × c, computed row by row, so the data fit the matrix exactly and
        // the tolerance only absorbs rounding.
        for (int r = 0; r < 3; ++r) o[r] = truth[r][0] * c[0] + truth[r][1] * c[1] + truth[r][2] * c[2];
        rgb.push_back(c);
        xyz.push_back(o);
    }
    Matrix3 m{}, inv{};
    ASSERT_TRUE(FitColourMatrix(rgb, xyz, &m));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(m[r][c], truth[r][c], 1e-9);
    ASSERT_TRUE(Invert(m, &inv));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0;
            // This entry of inv × m must match the identity matrix.
            for (int k = 0; k < 3; ++k) v += inv[r][k] * m[k][c];
            EXPECT_NEAR(v, r == c ? 1.0 : 0.0, 1e-12);
        }
}

TEST(TonalFit, InverseNeedsNoPositiveDiagonal) {
    // The leading diagonal entry is zero, so an elimination that divides by it without exchanging
    // rows could not succeed. The test requires success.
    const Matrix3 swap = {{{0, 1, 0}, {1, 0, 0}, {0, 0, 2}}};
    Matrix3 inv{};
    ASSERT_TRUE(Invert(swap, &inv));
    // Swapping the first two rows is its own inverse, and the 2 on the diagonal inverts to 0.5.
    EXPECT_DOUBLE_EQ(inv[0][1], 1.0);
    EXPECT_DOUBLE_EQ(inv[2][2], 0.5);
    // The second row is twice the first, so the determinant is zero and the inversion must return
    // false.
    const Matrix3 singular = {{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}};
    EXPECT_FALSE(Invert(singular, &inv));
}

}  // namespace
}  // namespace tqx::engine
