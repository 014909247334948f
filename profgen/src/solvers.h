// Dense linear algebra for the least-squares fits of the builder: row-major
// matrices, transpose, product, Gauss-Jordan inverse and a solver for
// symmetric normal equations.
#pragma once

#include <cstddef>
#include <vector>

namespace profgen {

struct Matrix {
    int rows = 0;
    int cols = 0;
    std::vector<double> cells;  // row after row

    Matrix() = default;
    Matrix(int r, int c) : rows(r), cols(c), cells(static_cast<size_t>(r) * c, 0.0) {}

    double& at(int r, int c) { return cells[static_cast<size_t>(r) * cols + c]; }
    double at(int r, int c) const { return cells[static_cast<size_t>(r) * cols + c]; }
    double* row(int r) { return cells.data() + static_cast<size_t>(r) * cols; }
    const double* row(int r) const { return cells.data() + static_cast<size_t>(r) * cols; }

    static Matrix Identity(int n);
};

// result = source transposed.
void Transpose(const Matrix& source, Matrix& result);

// result = a × b; a.cols must equal b.rows. Returns 0 on a size mismatch.
int Multiply(const Matrix& a, const Matrix& b, Matrix& result);

// result = aᵀ × b without forming aᵀ; a.rows must equal b.rows. Every entry
// is summed over the rows in the same order as Multiply of the transpose, so
// the two agree to the last bit. Returns 0 on a size mismatch.
int MultiplyTransposed(const Matrix& a, const Matrix& b, Matrix& result);

// The normal matrix aᵀ × a, computed on one triangle and mirrored; equal to
// the bit to MultiplyTransposed(a, a).
void NormalMatrix(const Matrix& a, Matrix& result);

// Determinant by LU elimination. A zero pivot is replaced by the next row
// when that row has a non-zero entry in the column (the sign flips).
double Determinant(const Matrix& square);

// Gauss-Jordan inverse with the same row-exchange rule. Returns 0, leaving
// inverse untouched, when the determinant is exactly zero, a pivot stays zero
// or the result is not finite.
int Invert(const Matrix& square, Matrix& inverse);

// Solves a x = b for a symmetric positive (semi)definite a by elimination
// without row exchanges, then forward and back substitution. Returns 0 on a
// zero pivot or a non-finite solution.
int SolveNormalEquations(const Matrix& a, const std::vector<double>& b, std::vector<double>& x);

// Adds a small multiple of the diagonal (and a tiny absolute floor) to the
// diagonal, which makes a singular normal matrix definite. The fits use it as
// their fall-back so that a degenerate target still gives finite tables.
void AddRidge(Matrix& normal);

// Least squares through the normal equations, with AddRidge as fall-back
// when the plain system cannot be solved.
int SolveNormalEquationsOrRidge(const Matrix& a, const std::vector<double>& b, std::vector<double>& x);

// Inverse with the same fall-back.
int InvertOrRidge(const Matrix& square, Matrix& inverse);

bool AllFinite(const double* values, size_t count);

}  // namespace profgen
