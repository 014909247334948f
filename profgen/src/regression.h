// The fourth-order polynomial from curve-mapped device RGB to Lab on the
// 0..255 scale (L* × 2.55, a* + 128, b* + 128).
#pragma once

#include <array>

#include "profgen.h"
#include "solvers.h"

namespace profgen {

inline constexpr int kRegressionOrder = 4;
inline constexpr int kRegressionVariables = 3;
inline constexpr int kRegressionTerms = 35;  // monomials of degree <= 4 in R, G, B

// (order + variables)! / (order! × variables!)
int TermCount(int order, int variables);

using TermVector = std::array<double, kRegressionTerms>;
using Lab255 = std::array<double, 3>;

// The 35 monomials in the fixed order shared by fitting and evaluation.
void BuildTerms(double r, double g, double b, TermVector& terms);

// Powers of B 0..4 for each output, with R and G fixed.
using BluePolynomials = std::array<std::array<double, kRegressionOrder + 1>, 3>;

struct RegressionModel {
    // coefficients[term][output]; outputs L', a', b'.
    std::array<std::array<double, 3>, kRegressionTerms> coefficients{};

    Lab255 Evaluate(double r, double g, double b) const;

    // The model along one line of constant R and G, for sampling many B.
    BluePolynomials AlongBlue(double r, double g) const;
    static Lab255 EvaluateAlongBlue(const BluePolynomials& p, double b);
    // One output of such a line, by Horner's rule from the highest power.
    static double EvaluatePolynomial(const std::array<double, kRegressionOrder + 1>& p, double b) {
        double v = 0.0;
        for (int e = kRegressionOrder; e >= 0; --e) v = v * b + p[e];
        return v;
    }
};

// The reference of one patch on the 0..255 Lab scale; L' is limited to 255
// from above only.
Lab255 TargetOf(const PatchReference& reference);

// Least squares over all patches. A singular or underdetermined normal
// matrix is solved with a ridge term so that the coefficients stay finite;
// returns 0 only when even that fails (coefficients then all zero).
int FitRegression(const PatchMeasurement* mapped, const PatchReference* references, int count,
                  RegressionModel& model);

}  // namespace profgen
