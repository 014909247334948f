// The fits behind the tonal calibration files: degree-5 tone polynomials by
// least squares, and the colour matrix from linearised R, G, B to X, Y, Z.
#pragma once

#include <array>
#include <vector>

namespace tqx::engine {

inline constexpr int kToneDegree = 5;

// Coefficients c0..c5 in ascending powers of the raw device value.
using TonePolynomial = std::array<double, kToneDegree + 1>;

double Evaluate(const TonePolynomial& p, double x);

// Least-squares polynomial through the points (x[i], y[i]) from the normal
// equations in sums of powers of x itself. Elimination without pivoting on
// these symmetric equations loses no more to the huge range of the sums
// (tenth powers of 16-bit values) than on rescaled ones, so the drivers get
// the coefficients of the plain method. False when the points do not
// determine a polynomial (fewer than six distinct x) or the result is not
// finite.
bool FitTonePolynomial(const std::vector<double>& x, const std::vector<double>& y, TonePolynomial* out);

using Matrix3 = std::array<std::array<double, 3>, 3>;
using Vector3 = std::array<double, 3>;

// Rows X, Y, Z; columns R, G, B: each of X, Y, Z as the least-squares linear
// combination of R, G, B without constant term. False when singular.
bool FitColourMatrix(const std::vector<Vector3>& rgb, const std::vector<Vector3>& xyz, Matrix3* out);

// False when the matrix is singular.
bool Invert(const Matrix3& m, Matrix3* inverse);

// Solves a x = b in place (b becomes x) by LU decomposition without pivoting
// and forward and back substitution, for the symmetric positive definite
// normal equations of the fits. a is n x n, row by row. False at a pivot
// that vanishes against its diagonal entry.
bool SolveNormalEquations(std::vector<double>& a, std::vector<double>& b, int n);

}  // namespace tqx::engine
