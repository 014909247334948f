// A small linear least-squares fit: each observation adds its terms to the
// normal equations, which are solved by elimination with partial pivoting.
// Header only, for fits of a handful of unknowns over a few hundred points.
#pragma once

#include <array>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tqx::analysis {

template <int Unknowns>
class LeastSquares {
public:
    using Terms = std::array<double, Unknowns>;

    void Add(const Terms& terms, double value) {
        for (int r = 0; r < Unknowns; ++r) {
            for (int c = 0; c < Unknowns; ++c) a_[r][c] += terms[r] * terms[c];
            a_[r][Unknowns] += terms[r] * value;
        }
    }

    // False when the observations leave an unknown undetermined.
    bool Solve(Terms& solution) const {
        double a[Unknowns][Unknowns + 1];
        std::copy(&a_[0][0], &a_[0][0] + Unknowns * (Unknowns + 1), &a[0][0]);
        for (int col = 0; col < Unknowns; ++col) {
            int pivot = col;
            for (int r = col + 1; r < Unknowns; ++r) {
                if (std::abs(a[r][col]) > std::abs(a[pivot][col])) pivot = r;
            }
            if (std::abs(a[pivot][col]) < kSingular) return false;
            std::swap(a[col], a[pivot]);
            for (int r = 0; r < Unknowns; ++r) {
                if (r == col) continue;
                const double f = a[r][col] / a[col][col];
                for (int c = col; c <= Unknowns; ++c) a[r][c] -= f * a[col][c];
            }
        }
        for (int r = 0; r < Unknowns; ++r) solution[r] = a[r][Unknowns] / a[r][r];
        return true;
    }

private:
    static constexpr double kSingular = 1e-12;
    double a_[Unknowns][Unknowns + 1] = {};
};

}  // namespace tqx::analysis
