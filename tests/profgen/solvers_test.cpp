/*
 * Tests the dense matrix helpers used for fitting: transpose and products, products with a
 * transposed left factor that must match the explicit route bit for bit, determinant and inversion
 * with row pivoting, solves of symmetric systems, and ridge fall-backs that still give finite
 * results for singular input. Functions returning int give 1 on success and 0 on refusal, such as
 * mismatched shapes or a singular matrix. FromRows builds a Matrix from nested braces and
 * ExpectIdentity checks a product against the identity.
 */
#include "solvers.h"

#include <cmath>

#include <gtest/gtest.h>

namespace profgen {
namespace {

Matrix FromRows(std::initializer_list<std::initializer_list<double>> rows) {
    // The column count is taken from the first row, so all rows are expected to have its length.
    Matrix m(static_cast<int>(rows.size()), static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows) {
        int c = 0;
        for (double v : row) m.at(r, c++) = v;
        ++r;
    }
    return m;
}

void ExpectIdentity(const Matrix& m, double tolerance) {
    for (int r = 0; r < m.rows; ++r)
        for (int c = 0; c < m.cols; ++c) EXPECT_NEAR(m.at(r, c), r == c ? 1.0 : 0.0, tolerance) << r << "," << c;
}

TEST(Solvers, TransposeAndProductOfNonSquareMatrices) {
    const Matrix a = FromRows({{1, 2, 3}, {4, 5, 6}});
    Matrix at, product;
    Transpose(a, at);
    ASSERT_EQ(at.rows, 3);
    EXPECT_EQ(at.at(2, 1), 6);
    // A is 2×3 and Aᵀ 3×2, giving 2×2: 1+4+9 = 14, 4+10+18 = 32, 16+25+36 = 77.
    ASSERT_EQ(Multiply(a, at, product), 1);
    EXPECT_EQ(product.at(0, 0), 14);
    EXPECT_EQ(product.at(0, 1), 32);
    EXPECT_EQ(product.at(1, 1), 77);
    // 2×3 times 2×3 has mismatched inner sizes and is refused.
    EXPECT_EQ(Multiply(a, a, product), 0);
}

TEST(Solvers, TransposedProductsMatchTheExplicitTransposeToTheBit) {
    // Values whose sums round differently in another order.
    Matrix a(50, 7), b(50, 3);
    for (int r = 0; r < 50; ++r) {
        for (int c = 0; c < 7; ++c) a.at(r, c) = std::pow(1.37 + r * 0.91, c) / (3.0 + c);
        for (int c = 0; c < 3; ++c) b.at(r, c) = std::sin(r * 1.3 + c) * 1e3;
    }
    Matrix at, expectedNormal, expectedProjected, normal, projected;
    Transpose(a, at);
    Multiply(at, a, expectedNormal);
    Multiply(at, b, expectedProjected);
    // NormalMatrix(a) must equal AᵀA and MultiplyTransposed(a, b) AᵀB exactly, so both must add
    // terms in the same order as Multiply on the transpose.
    NormalMatrix(a, normal);
    ASSERT_EQ(MultiplyTransposed(a, b, projected), 1);
    EXPECT_EQ(normal.cells, expectedNormal.cells);
    EXPECT_EQ(projected.cells, expectedProjected.cells);
    // 50 rows against 49 is refused.
    EXPECT_EQ(MultiplyTransposed(a, Matrix(49, 3), projected), 0);
}

TEST(Solvers, ZeroPivotTakesTheNextRow) {
    // The first pivot is 0, forcing a swap with the next row; the determinant is −2·3 + 1·3 −
    // 1·1·0… worked out, −6 + 2 = −4.
    const Matrix a = FromRows({{0, 2, 1}, {3, 1, 0}, {1, 1, 1}});
    EXPECT_NEAR(Determinant(a), -4.0, 1e-12);
    Matrix inv, product;
    ASSERT_EQ(Invert(a, inv), 1);
    Multiply(a, inv, product);
    ExpectIdentity(product, 1e-12);
}

TEST(Solvers, SingularMatrixIsRefusedAndInverseLeftAlone) {
    const Matrix a = FromRows({{1, 2}, {2, 4}});
    EXPECT_EQ(Determinant(a), 0.0);
    // Filled with 9s so a refused inversion can be seen to leave the output unwritten.
    Matrix inv = FromRows({{9, 9}, {9, 9}});
    EXPECT_EQ(Invert(a, inv), 0);
    EXPECT_EQ(inv.at(0, 0), 9);
    // Zero pivot whose next row cannot help.
    EXPECT_EQ(Invert(FromRows({{0, 1}, {0, 1}}), inv), 0);
}

TEST(Solvers, NormalEquationsSolveSymmetricSystem) {
    const Matrix a = FromRows({{4, 1, 2}, {1, 5, 3}, {2, 3, 6}});
    std::vector<double> x;
    // The symmetric matrix is solved directly; the checks substitute x back into each row.
    ASSERT_EQ(SolveNormalEquations(a, {7, 9, 11}, x), 1);
    EXPECT_NEAR(4 * x[0] + x[1] + 2 * x[2], 7, 1e-12);
    EXPECT_NEAR(x[0] + 5 * x[1] + 3 * x[2], 9, 1e-12);
    EXPECT_NEAR(2 * x[0] + 3 * x[1] + 6 * x[2], 11, 1e-12);
}

TEST(Solvers, RidgeFallBackGivesFiniteAnswerForSingularSystems) {
    const Matrix zero(3, 3);
    std::vector<double> x;
    // The plain solve refuses the zero matrix, while the ridge version succeeds with a finite
    // answer.
    EXPECT_EQ(SolveNormalEquations(zero, {1, 1, 1}, x), 0);
    ASSERT_EQ(SolveNormalEquationsOrRidge(zero, {0, 0, 0}, x), 1);
    EXPECT_TRUE(AllFinite(x.data(), x.size()));

    // Rank one: all observations identical.
    const Matrix rankOne = FromRows({{1, 2}, {2, 4}});
    Matrix inv;
    // The rank-one 2×2 inverts only through the ridge fall-back, and every cell must be finite.
    ASSERT_EQ(InvertOrRidge(rankOne, inv), 1);
    EXPECT_TRUE(AllFinite(inv.cells.data(), inv.cells.size()));
}

}  // namespace
}  // namespace profgen
