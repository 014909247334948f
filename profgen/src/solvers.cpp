/*
 * Dense row-major linear algebra for the least-squares fits. Multiply, MultiplyTransposed and
 * NormalMatrix build a fresh matrix and move it into result at the end, so result may be one of
 * their inputs. Determinant and Invert share one pivot rule, while SolveNormalEquations never
 * exchanges rows. The OrRidge functions retry once on a copy with AddRidge applied, so their
 * argument is left unchanged.
 */
#include "solvers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace profgen {
namespace {

// Relative and absolute size of the regularising term: small enough to leave
// a healthy fit unchanged in the printed digits, large enough to lift a zero
// pivot above rounding noise.
constexpr double kRidgeRelative = 1e-9;
constexpr double kRidgeFloor = 1e-12;

void SwapRows(Matrix& m, int a, int b) {
    std::swap_ranges(m.row(a), m.row(a) + m.cols, m.row(b));
}

// The one exchange the elimination allows: a zero pivot takes the next row
// when that row can supply a non-zero entry.
bool ExchangeForZeroPivot(Matrix& m, Matrix* companion, int i) {
    // Only row i + 1 is tried, and only for a pivot of exactly 0.0; a tiny non-zero pivot is used
    // as it stands.
    if (m.at(i, i) != 0.0 || i + 1 >= m.rows || m.at(i + 1, i) == 0.0) return false;
    SwapRows(m, i, i + 1);
    if (companion) SwapRows(*companion, i, i + 1);
    return true;
}

void SubtractRowMultiple(Matrix& m, int target, int source, double factor) {
    double* t = m.row(target);
    const double* s = m.row(source);
    for (int c = 0; c < m.cols; ++c) t[c] -= factor * s[c];
}

}  // namespace

Matrix Matrix::Identity(int n) {
    Matrix m(n, n);
    for (int i = 0; i < n; ++i) m.at(i, i) = 1.0;
    return m;
}

bool AllFinite(const double* values, size_t count) {
    return std::all_of(values, values + count, [](double v) { return std::isfinite(v); });
}

void Transpose(const Matrix& source, Matrix& result) {
    result = Matrix(source.cols, source.rows);
    for (int r = 0; r < source.rows; ++r)
        for (int c = 0; c < source.cols; ++c) result.at(c, r) = source.at(r, c);
}

int Multiply(const Matrix& a, const Matrix& b, Matrix& result) {
    if (a.cols != b.rows) return 0;
    Matrix product(a.rows, b.cols);
    for (int r = 0; r < a.rows; ++r) {
        double* out = product.row(r);
        for (int k = 0; k < a.cols; ++k) {
            const double factor = a.at(r, k);
            const double* in = b.row(k);
            // Each row is accumulated with k ascending, the same order MultiplyTransposed keeps by
            // walking the rows in its outer loop.
            for (int c = 0; c < b.cols; ++c) out[c] += factor * in[c];
        }
    }
    result = std::move(product);
    return 1;
}

int MultiplyTransposed(const Matrix& a, const Matrix& b, Matrix& result) {
    if (a.rows != b.rows) return 0;
    Matrix product(a.cols, b.cols);
    for (int k = 0; k < a.rows; ++k) {
        const double* left = a.row(k);
        const double* right = b.row(k);
        for (int r = 0; r < a.cols; ++r) {
            const double factor = left[r];
            double* out = product.row(r);
            for (int c = 0; c < b.cols; ++c) out[c] += factor * right[c];
        }
    }
    result = std::move(product);
    return 1;
}

void NormalMatrix(const Matrix& a, Matrix& result) {
    const int n = a.cols;
    Matrix normal(n, n);
    for (int k = 0; k < a.rows; ++k) {
        const double* row = a.row(k);
        for (int r = 0; r < n; ++r) {
            const double factor = row[r];
            double* out = normal.row(r);
            // Only columns c >= r are summed; the lower triangle is copied from them afterwards.
            for (int c = r; c < n; ++c) out[c] += factor * row[c];
        }
    }
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c) normal.at(r, c) = normal.at(c, r);
    result = std::move(normal);
}

double Determinant(const Matrix& square) {
    Matrix m = square;
    double sign = 1.0;
    for (int i = 0; i < m.rows; ++i) {
        // Each exchange is one row swap, which flips the sign of the determinant.
        if (ExchangeForZeroPivot(m, nullptr, i)) sign = -sign;
        const double pivot = m.at(i, i);
        if (pivot == 0.0) return 0.0;
        for (int r = i + 1; r < m.rows; ++r) SubtractRowMultiple(m, r, i, m.at(r, i) / pivot);
    }
    double det = sign;
    for (int i = 0; i < m.rows; ++i) det *= m.at(i, i);
    return det;
}

int Invert(const Matrix& square, Matrix& inverse) {
    const int n = square.rows;
    // Determinant runs the same elimination on its own copy, so a matrix it finds singular is
    // refused before any work on inv.
    if (n == 0 || square.cols != n || Determinant(square) == 0.0) return 0;
    Matrix m = square;
    Matrix inv = Matrix::Identity(n);
    for (int i = 0; i < n; ++i) {
        // Any exchange is applied to inv too, so both matrices undergo the same row operations.
        ExchangeForZeroPivot(m, &inv, i);
        const double pivot = m.at(i, i);
        if (pivot == 0.0) return 0;
        for (int r = i + 1; r < n; ++r) {
            const double factor = m.at(r, i) / pivot;
            SubtractRowMultiple(m, r, i, factor);
            SubtractRowMultiple(inv, r, i, factor);
        }
    }
    // After the forward pass m is upper triangular; scaling each row gives it a unit diagonal.
    for (int i = 0; i < n; ++i) {
        const double scale = 1.0 / m.at(i, i);
        for (int c = 0; c < n; ++c) {
            m.at(i, c) *= scale;
            inv.at(i, c) *= scale;
        }
    }
    // Working back from the last column clears the entries above each unit pivot. This leaves m as
    // the identity and inv as the inverse.
    for (int i = n - 1; i > 0; --i) {
        for (int r = 0; r < i; ++r) {
            const double factor = m.at(r, i);
            SubtractRowMultiple(m, r, i, factor);
            SubtractRowMultiple(inv, r, i, factor);
        }
    }
    // The finite check catches overflow in the later passes even when every pivot was non-zero.
    if (!AllFinite(inv.cells.data(), inv.cells.size())) return 0;
    inverse = std::move(inv);
    return 1;
}

int SolveNormalEquations(const Matrix& a, const std::vector<double>& b, std::vector<double>& x) {
    const int n = a.rows;
    if (n == 0 || a.cols != n || static_cast<int>(b.size()) != n) return 0;
    // Doolittle elimination: the multipliers stay below the diagonal as L.
    Matrix lu = a;
    for (int i = 0; i < n; ++i) {
        const double pivot = lu.at(i, i);
        if (pivot == 0.0 || !std::isfinite(pivot)) return 0;
        for (int r = i + 1; r < n; ++r) {
            const double factor = lu.at(r, i) / pivot;
            for (int c = i + 1; c < n; ++c) lu.at(r, c) -= factor * lu.at(i, c);
            lu.at(r, i) = factor;
        }
    }
    std::vector<double> y(b);
    // Forward substitution with the unit lower factor runs first, then back substitution with U,
    // both in place in y.
    for (int r = 1; r < n; ++r)
        for (int c = 0; c < r; ++c) y[r] -= lu.at(r, c) * y[c];
    for (int r = n - 1; r >= 0; --r) {
        for (int c = r + 1; c < n; ++c) y[r] -= lu.at(r, c) * y[c];
        y[r] /= lu.at(r, r);
    }
    if (!AllFinite(y.data(), y.size())) return 0;
    x = std::move(y);
    return 1;
}

void AddRidge(Matrix& normal) {
    double largest = 0.0;
    for (int i = 0; i < normal.rows; ++i) largest = std::max(largest, std::fabs(normal.at(i, i)));
    // A diagonal of 4 and 0 gives a floor of 4e-12, so the entries become 4 + 4e-9 + 4e-12 and
    // 4e-12. An all-zero diagonal gets the absolute floor 1e-12 alone.
    const double floor = largest > 0.0 ? largest * kRidgeFloor : kRidgeFloor;
    for (int i = 0; i < normal.rows; ++i)
        normal.at(i, i) += std::fabs(normal.at(i, i)) * kRidgeRelative + floor;
}

int SolveNormalEquationsOrRidge(const Matrix& a, const std::vector<double>& b, std::vector<double>& x) {
    if (SolveNormalEquations(a, b, x)) return 1;
    // The ridge goes on a copy, so a stays as the caller gave it.
    Matrix ridged = a;
    AddRidge(ridged);
    return SolveNormalEquations(ridged, b, x);
}

int InvertOrRidge(const Matrix& square, Matrix& inverse) {
    if (Invert(square, inverse)) return 1;
    Matrix ridged = square;
    AddRidge(ridged);
    return Invert(ridged, inverse);
}

}  // namespace profgen
