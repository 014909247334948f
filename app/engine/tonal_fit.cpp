/*
 * Least-squares fits for tone curves and colour matrices, plus a 3x3 inverse. Both fits form
 * normal equations and solve them with SolveNormalEquations, an in-place LU factorisation without
 * row exchanges; the tone fit first rescales x so its largest magnitude is 1 and converts the
 * coefficients back afterwards. Invert runs its own Gauss-Jordan elimination with partial
 * pivoting. Each returns false on a singular system or a non-finite result.
 */
#include "engine/tonal_fit.h"

#include <algorithm>
#include <cmath>

namespace tqx {

namespace {

bool AllFinite(const double* v, size_t n) {
    return std::all_of(v, v + n, [](double d) { return std::isfinite(d); });
}

// A pivot this small against the matrix's own scale means the equations do
// not determine the solution.
constexpr double kSingularRatio = 1e-14;

}  // namespace

// Horner's rule, highest coefficient first: c = {1, 2, 0, 0, 0, 0} at x = 3 gives 2*3 + 1 = 7.
double Evaluate(const TonePolynomial& p, double x) {
    double v = 0.0;
    for (int k = kToneDegree; k >= 0; --k) v = v * x + p[static_cast<size_t>(k)];
    return v;
}

bool SolveNormalEquations(std::vector<double>& a, std::vector<double>& b, int n) {
    const auto at = [&a, n](int r, int c) -> double& { return a[static_cast<size_t>(r * n + c)]; };
    // The singularity test is relative to the largest entry, so it scales with the system; an
    // all-zero or non-finite matrix is refused first.
    double largest = 0.0;
    for (double v : a) largest = std::max(largest, std::abs(v));
    if (largest == 0.0 || !std::isfinite(largest)) return false;
    // Doolittle: L below the diagonal (unit diagonal), U on and above it.
    for (int k = 0; k < n; ++k) {
        if (std::abs(at(k, k)) <= kSingularRatio * largest) return false;
        for (int r = k + 1; r < n; ++r) {
            // The multiplier replaces the eliminated entry, so a ends holding L below the diagonal
            // (its unit diagonal implied) and U on and above; callers pass a copy.
            at(r, k) /= at(k, k);
            for (int c = k + 1; c < n; ++c) at(r, c) -= at(r, k) * at(k, c);
        }
    }
    // Forward substitution through L, then back substitution through U, both overwriting b.
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c) b[static_cast<size_t>(r)] -= at(r, c) * b[static_cast<size_t>(c)];
    for (int r = n - 1; r >= 0; --r) {
        for (int c = r + 1; c < n; ++c) b[static_cast<size_t>(r)] -= at(r, c) * b[static_cast<size_t>(c)];
        b[static_cast<size_t>(r)] /= at(r, r);
    }
    return AllFinite(b.data(), b.size());
}

bool FitTonePolynomial(const std::vector<double>& x, const std::vector<double>& y, TonePolynomial* out) {
    constexpr int n = kToneDegree + 1;
    if (x.size() != y.size() || x.size() < static_cast<size_t>(n)) return false;
    double scale = 0.0;
    // Dividing by the largest |x| keeps every t in [-1, 1], so the tenth-power sums stay near the
    // point count instead of reaching 65535^10.
    for (double v : x) scale = std::max(scale, std::abs(v));
    if (!(scale > 0.0) || !std::isfinite(scale)) return false;
    std::vector<double> powerSums(2 * n - 1, 0.0);
    std::vector<double> b(n, 0.0);
    for (size_t i = 0; i < x.size(); ++i) {
        const double t = x[i] / scale;
        double power = 1.0;
        for (int k = 0; k < 2 * n - 1; ++k) {
            powerSums[static_cast<size_t>(k)] += power;
            if (k < n) b[static_cast<size_t>(k)] += y[i] * power;
            power *= t;
        }
    }
    std::vector<double> a(static_cast<size_t>(n * n));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) a[static_cast<size_t>(r * n + c)] = powerSums[static_cast<size_t>(r + c)];
    if (!SolveNormalEquations(a, b, n)) return false;
    double unit = 1.0;
    // The fit is in t = x/scale, so c_k = b_k / scale^k: with scale 255, a t-coefficient of 0.5 at
    // k = 1 becomes 0.5/255.
    for (int k = 0; k < n; ++k, unit *= scale) (*out)[static_cast<size_t>(k)] = b[static_cast<size_t>(k)] / unit;
    // Dividing by scale^k can leave non-finite values when scale is tiny, so the result is checked
    // again.
    return AllFinite(out->data(), out->size());
}

bool FitColourMatrix(const std::vector<Vector3>& rgb, const std::vector<Vector3>& xyz, Matrix3* out) {
    if (rgb.size() != xyz.size() || rgb.size() < 3) return false;
    std::vector<double> normal(9, 0.0);
    std::array<std::vector<double>, 3> rhs{std::vector<double>(3, 0.0), std::vector<double>(3, 0.0),
                                           std::vector<double>(3, 0.0)};
    for (size_t i = 0; i < rgb.size(); ++i)
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 3; ++c) normal[static_cast<size_t>(r * 3 + c)] += rgb[i][r] * rgb[i][c];
            // rhs[o] accumulates R, G, B times output o, the right side for row o of the matrix.
            for (int o = 0; o < 3; ++o) rhs[static_cast<size_t>(o)][static_cast<size_t>(r)] += rgb[i][r] * xyz[i][o];
        }
    for (int o = 0; o < 3; ++o) {
        // The solver factors in place, so each of X, Y, Z gets its own copy of the shared normal
        // matrix.
        std::vector<double> a = normal;
        if (!SolveNormalEquations(a, rhs[static_cast<size_t>(o)], 3)) return false;
        for (int c = 0; c < 3; ++c) (*out)[static_cast<size_t>(o)][static_cast<size_t>(c)] = rhs[static_cast<size_t>(o)][static_cast<size_t>(c)];
    }
    return true;
}

// Solves m x = e_k for each unit vector; the matrix of a scanner need not be
// positive definite, so this elimination pivots.
bool Invert(const Matrix3& m, Matrix3* inverse) {
    double largest = 0.0;
    for (const auto& row : m)
        for (double v : row) largest = std::max(largest, std::abs(v));
    if (largest == 0.0 || !std::isfinite(largest)) return false;
    // Augmented rows [m | I]; the right half becomes the inverse as the left half is reduced to
    // diagonal form.
    std::array<std::array<double, 6>, 3> work{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            work[r][c] = m[r][c];
            work[r][3 + c] = r == c ? 1.0 : 0.0;
        }
    for (int k = 0; k < 3; ++k) {
        int pivot = k;
        // Picks the row with the largest magnitude in column k from k down, then swaps it whole
        // into place.
        for (int r = k + 1; r < 3; ++r)
            if (std::abs(work[r][k]) > std::abs(work[pivot][k])) pivot = r;
        if (std::abs(work[pivot][k]) <= kSingularRatio * largest) return false;
        std::swap(work[k], work[pivot]);
        for (int r = 0; r < 3; ++r) {
            if (r == k) continue;
            const double f = work[r][k] / work[k][k];
            // Every other row, above and below, is cleared in column k; earlier columns of the
            // pivot row are already zero.
            for (int c = k; c < 6; ++c) work[r][c] -= f * work[k][c];
        }
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) (*inverse)[r][c] = work[r][3 + c] / work[r][r];
    for (const auto& row : *inverse)
        if (!AllFinite(row.data(), row.size())) return false;
    return true;
}

}  // namespace tqx
