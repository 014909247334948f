/*
 * Fits and evaluates the degree-4 polynomial from curve-mapped RGB to Lab on the 0..255 scale.
 * BuildTerms fixes the order of the 35 monomials. FitRegression and Evaluate rely on that order
 * directly, and AlongBlue relies on it through kExponents. FitRegression solves the least-squares
 * normal equations with the solvers module.
 */
#include "regression.h"

#include <algorithm>

namespace profgen {
namespace {

constexpr double kLightnessScale = 2.55;
constexpr double kChromaOffset = 128.0;
constexpr double kScaleMax = 255.0;

// Exponents of R, G and B of each term, in the order of BuildTerms.
constexpr int kExponents[kRegressionTerms][3] = {
    {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}, {1, 1, 0}, {0, 2, 0}, {1, 0, 1}, {0, 1, 1},
    {0, 0, 2}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}, {0, 1, 2}, {1, 0, 2}, {2, 1, 0}, {2, 0, 1}, {1, 2, 0},
    {0, 2, 1}, {1, 1, 1}, {4, 0, 0}, {0, 4, 0}, {0, 0, 4}, {3, 1, 0}, {3, 0, 1}, {0, 3, 1}, {1, 3, 0},
    {0, 1, 3}, {1, 0, 3}, {0, 2, 2}, {2, 0, 2}, {2, 2, 0}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2},
};

double Factorial(int n) {
    double f = 1.0;
    // An n of 0 or 1 gives 1.
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

}  // namespace

int TermCount(int order, int variables) {
    // The quotient is a double, so 0.5 is added before truncation. Order 4 with 3 variables gives
    // 5040 / (24 × 6) = 35.
    return static_cast<int>(Factorial(order + variables) / (Factorial(order) * Factorial(variables)) + 0.5);
}

void BuildTerms(double r, double g, double b, TermVector& t) {
    const double r2 = r * r, g2 = g * g, b2 = b * b;
    t = {1.0,         r,           g,          b,          r2,         r * g,      g2,
         r * b,       g * b,       b2,         r2 * r,     g2 * g,     b2 * b,     g * b2,
         r * b2,      r2 * g,      r2 * b,     r * g2,     g2 * b,     r * g * b,  r2 * r2,
         g2 * g2,     b2 * b2,     r2 * r * g, r2 * r * b, g2 * g * b, r * g2 * g, g * b2 * b,
         r * b2 * b,  g2 * b2,     r2 * b2,    r2 * g2,    r2 * g * b, r * g2 * b, r * g * b2};
}

Lab255 RegressionModel::Evaluate(double r, double g, double b) const {
    TermVector terms;
    BuildTerms(r, g, b, terms);
    Lab255 out{0.0, 0.0, 0.0};
    for (int t = 0; t < kRegressionTerms; ++t)
        for (int o = 0; o < 3; ++o) out[o] += terms[t] * coefficients[t][o];
    return out;
}

BluePolynomials RegressionModel::AlongBlue(double r, double g) const {
    double rp[kRegressionOrder + 1] = {1.0}, gp[kRegressionOrder + 1] = {1.0};
    for (int e = 1; e <= kRegressionOrder; ++e) {
        rp[e] = rp[e - 1] * r;
        gp[e] = gp[e - 1] * g;
    }
    BluePolynomials p{};
    for (int t = 0; t < kRegressionTerms; ++t) {
        // Each term adds r^i g^j times its coefficient to the slot of its blue exponent. For
        // example, {1, 0, 2} adds r times its coefficient to p[o][2].
        const double factor = rp[kExponents[t][0]] * gp[kExponents[t][1]];
        for (int o = 0; o < 3; ++o) p[o][kExponents[t][2]] += factor * coefficients[t][o];
    }
    return p;
}

Lab255 RegressionModel::EvaluateAlongBlue(const BluePolynomials& p, double b) {
    return {EvaluatePolynomial(p[0], b), EvaluatePolynomial(p[1], b), EvaluatePolynomial(p[2], b)};
}

Lab255 TargetOf(const PatchReference& reference) {
    // L* 100 and L* 102 both give 255. a* and b* are only shifted, so a* -10 gives 118.
    return {std::min(reference.L * kLightnessScale, kScaleMax), reference.a + kChromaOffset,
            reference.b + kChromaOffset};
}

int FitRegression(const PatchMeasurement* mapped, const PatchReference* references, int count,
                  RegressionModel& model) {
    // Cleared before any step that can fail, which is what makes every failure return leave zeros.
    model.coefficients = {};
    // One row per patch: the 35 terms of its mapped RGB go in design, and its Lab255 target goes
    // in targets.
    Matrix design(count, kRegressionTerms);
    Matrix targets(count, 3);
    TermVector terms;
    for (int p = 0; p < count; ++p) {
        BuildTerms(mapped[p].R, mapped[p].G, mapped[p].B, terms);
        std::copy(terms.begin(), terms.end(), design.row(p));
        const Lab255 target = TargetOf(references[p]);
        std::copy(target.begin(), target.end(), targets.row(p));
    }
    Matrix normal, inverse, projected, solution;
    // normal is the 35 × 35 matrix designᵀ × design. The solution is its inverse times designᵀ ×
    // targets, giving a 35 × 3 matrix of coefficients.
    NormalMatrix(design, normal);
    // Fewer patches than terms can never be determined; the plain inverse of
    // such a matrix is rounding noise, so go straight to the ridge.
    if (count < kRegressionTerms) AddRidge(normal);
    if (!InvertOrRidge(normal, inverse)) return 0;
    MultiplyTransposed(design, targets, projected);
    Multiply(inverse, projected, solution);
    // A finite inverse can still give products that overflow, so the solution is checked as well.
    if (!AllFinite(solution.cells.data(), solution.cells.size())) return 0;
    for (int t = 0; t < kRegressionTerms; ++t)
        for (int o = 0; o < 3; ++o) model.coefficients[t][o] = solution.at(t, o);
    return 1;
}

}  // namespace profgen
