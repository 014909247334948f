/*
 * Least-squares fitting and a 3x3 inverse for tonal calibration. FitTonePolynomial and
 * FitColourMatrix each build normal equations from sums of products of their samples and pass them
 * to SolveNormalEquations, which factors them in place without row exchanges. Invert reuses that
 * elimination for each column of the inverse and keeps the result only if it multiplies back to
 * the identity; otherwise it falls back to Gauss-Jordan elimination with partial pivoting. Failure
 * is reported by returning false, and some outputs may be partly written by then.
 */
#include "tonal/tonal_fit.h"

#include <algorithm>
#include <cmath>

namespace tqx::engine {

namespace {

// The solvers check their inputs and results with this, so a NaN or infinity turns into false
// instead of spreading.
bool AllFinite(const double* v, size_t n) {
    return std::all_of(v, v + n, [](double d) { return std::isfinite(d); });
}

// A pivot this small against its own diagonal entry means the equations do
// not determine the solution. The ratio does not change when the unknowns
// are rescaled, so it serves sums of powers of 8-bit and 16-bit values alike.
constexpr double kSingularRatio = 1e-12;

}  // namespace

// Horner's rule from the highest coefficient down: c = {1, 2, 0, 0, 0, 0} at x = 3 leaves 0
// through k = 2, then 2, then 2*3 + 1 = 7.
double Evaluate(const TonePolynomial& p, double x) {
    double v = 0.0;
    for (int k = kToneDegree; k >= 0; --k) v = v * x + p[static_cast<size_t>(k)];
    return v;
}

// Overwrites a with its LU factors and b with the solution, so callers pass copies they can lose;
// on failure both may be partly changed.
bool SolveNormalEquations(std::vector<double>& a, std::vector<double>& b, int n) {
    const auto at = [&a, n](int r, int c) -> double& { return a[static_cast<size_t>(r * n + c)]; };
    if (!AllFinite(a.data(), a.size())) return false;
    // The diagonal is captured before elimination alters it, so each pivot is judged against the
    // size its row started with.
    std::vector<double> diagonal(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) diagonal[static_cast<size_t>(k)] = std::abs(at(k, k));
    // Doolittle: L below the diagonal (unit diagonal), U on and above it.
    for (int k = 0; k < n; ++k) {
        // The negated comparison also rejects a NaN pivot, and a zero pivot fails here before the
        // divisions below.
        if (!(std::abs(at(k, k)) > kSingularRatio * diagonal[static_cast<size_t>(k)])) return false;
        for (int r = k + 1; r < n; ++r) {
            // The multiplier is stored where the eliminated entry was, building L in the lower
            // triangle.
            at(r, k) /= at(k, k);
            for (int c = k + 1; c < n; ++c) at(r, c) -= at(r, k) * at(k, c);
        }
    }
    // Forward substitution through the unit-diagonal L needs no division.
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c) b[static_cast<size_t>(r)] -= at(r, c) * b[static_cast<size_t>(c)];
    // Back substitution from the last row up divides by U's pivots, which the check above kept
    // nonzero.
    for (int r = n - 1; r >= 0; --r) {
        for (int c = r + 1; c < n; ++c) b[static_cast<size_t>(r)] -= at(r, c) * b[static_cast<size_t>(c)];
        b[static_cast<size_t>(r)] /= at(r, r);
    }
    // Substitution can still overflow, so the solution is checked once more.
    return AllFinite(b.data(), b.size());
}

bool FitTonePolynomial(const std::vector<double>& x, const std::vector<double>& y, TonePolynomial* out) {
    constexpr int n = kToneDegree + 1;
    if (x.size() != y.size() || x.size() < static_cast<size_t>(n)) return false;
    // The matrix is constant along each r + c, so only eleven sums, powers 0 to 10, are needed.
    std::vector<double> powerSums(2 * n - 1, 0.0);
    std::vector<double> b(n, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = x[i];
        double power = 1.0;
        for (int k = 0; k < 2 * n - 1; ++k) {
            powerSums[static_cast<size_t>(k)] += power;
            // The right side needs powers 0 to 5 only; the loop runs on to power 10 for the matrix
            // sums.
            if (k < n) b[static_cast<size_t>(k)] += y[i] * power;
            power *= t;
        }
    }
    std::vector<double> a(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) a[static_cast<size_t>(r * n + c)] = powerSums[static_cast<size_t>(r + c)];
    // Coefficients are copied only after a successful solve, so a failure leaves out untouched.
    if (!SolveNormalEquations(a, b, n)) return false;
    for (int k = 0; k < n; ++k) (*out)[static_cast<size_t>(k)] = b[static_cast<size_t>(k)];
    return true;
}

// Each output row o solves the sum of rgb times rgb-transposed against the sum of rgb times that
// XYZ component, giving the R, G, B weights for X, Y or Z.
bool FitColourMatrix(const std::vector<Vector3>& rgb, const std::vector<Vector3>& xyz, Matrix3* out) {
    if (rgb.size() != xyz.size() || rgb.size() < 3) return false;
    std::vector<double> normal(9, 0.0);
    std::array<std::vector<double>, 3> rhs{std::vector<double>(3, 0.0), std::vector<double>(3, 0.0),
                                           std::vector<double>(3, 0.0)};
    for (size_t i = 0; i < rgb.size(); ++i)
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) normal[static_cast<size_t>(r * 3 + c)] += rgb[i][r] * rgb[i][c];
            for (int o = 0; o < 3; ++o) rhs[static_cast<size_t>(o)][static_cast<size_t>(r)] += rgb[i][r] * xyz[i][o];
        }
    for (int o = 0; o < 3; ++o) {
        // The solver factors its matrix in place, so each solve gets a fresh copy of the shared
        // normal matrix.
        std::vector<double> a = normal;
        if (!SolveNormalEquations(a, rhs[static_cast<size_t>(o)], 3)) return false;
        for (int c = 0; c < 3; ++c) (*out)[static_cast<size_t>(o)][static_cast<size_t>(c)] = rhs[static_cast<size_t>(o)][static_cast<size_t>(c)];
    }
    return true;
}

namespace {

// Solves m x = e_k for each unit vector by the elimination of the fits.
bool InvertWithoutPivoting(const Matrix3& m, Matrix3* inverse) {
    for (int k = 0; k < 3; ++k) {
        // Each column starts from a fresh row-by-row copy of m, because the solver destroys it.
        std::vector<double> a;
        for (const auto& row : m) a.insert(a.end(), row.begin(), row.end());
        std::vector<double> b(3, 0.0);
        b[static_cast<size_t>(k)] = 1.0;
        if (!SolveNormalEquations(a, b, 3)) return false;
        // The solution of m x = e_k is column k of the inverse.
        for (int r = 0; r < 3; ++r) (*inverse)[r][k] = b[static_cast<size_t>(r)];
    }
    return true;
}

// Every entry of m times the candidate must lie within 1e-9 of the identity; the negated test also
// rejects NaN.
bool InvertsToIdentity(const Matrix3& m, const Matrix3& inverse) {
    constexpr double kTolerance = 1e-9;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k) v += m[r][k] * inverse[k][c];
            if (!(std::abs(v - (r == c ? 1.0 : 0.0)) <= kTolerance)) return false;
        }
    return true;
}

// Gauss-Jordan on the augmented rows [m | I]; as the left half becomes diagonal, the right half
// becomes the inverse scaled row by row.
bool InvertWithPivoting(const Matrix3& m, Matrix3* inverse) {
    double largest = 0.0;
    for (const auto& row : m)
        for (double v : row) largest = std::max(largest, std::abs(v));
    // The singularity threshold is relative to the largest entry, so an all-zero or non-finite
    // matrix is refused first.
    if (largest == 0.0 || !std::isfinite(largest)) return false;
    std::array<std::array<double, 6>, 3> work{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            work[r][c] = m[r][c];
            work[r][3 + c] = r == c ? 1.0 : 0.0;
        }
    for (int k = 0; k < 3; ++k) {
        int pivot = k;
        for (int r = k + 1; r < 3; ++r)
            if (std::abs(work[r][k]) > std::abs(work[pivot][k])) pivot = r;
        if (std::abs(work[pivot][k]) <= kSingularRatio * largest) return false;
        // Whole rows are swapped, so the identity half is permuted along with m.
        std::swap(work[k], work[pivot]);
        for (int r = 0; r < 3; ++r) {
            if (r == k) continue;
            const double f = work[r][k] / work[k][k];
            // Columns before k are already zero in the pivot row, so the update starts at k.
            for (int c = k; c < 6; ++c) work[r][c] -= f * work[k][c];
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) (*inverse)[r][c] = work[r][3 + c] / work[r][r];
    for (const auto& row : *inverse)
        if (!AllFinite(row.data(), row.size())) return false;
    return true;
}

}  // namespace

// The drivers' inverse comes from the plain elimination. A scanner's matrix
// need not be positive definite, and one whose leading entries vanish would
// wreck that elimination; only such a matrix takes the pivoting one.
bool Invert(const Matrix3& m, Matrix3* inverse) {
    // The pivoting path runs when the plain solve fails or its result does not multiply back to
    // the identity.
    if (InvertWithoutPivoting(m, inverse) && InvertsToIdentity(m, *inverse)) return true;
    return InvertWithPivoting(m, inverse);
}

}  // namespace tqx::engine
