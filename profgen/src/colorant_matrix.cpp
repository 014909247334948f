/*
 * Fits the colorant matrix in two least-squares stages. First, a degree-5 polynomial per channel
 * maps R to X, G to Y and B to Z over the last kGrayPatches patches. Then every patch's three
 * channels are linearised through those polynomials, and each of X, Y and Z is fitted as a
 * combination of the linearised values. Both stages build normal equations and solve them with
 * SolveNormalEquationsOrRidge. A failed solve leaves a zero polynomial or a zero matrix row.
 */
#include "colorant_matrix.h"

#include <vector>

#include "input_curves.h"
#include "solvers.h"

namespace profgen {
namespace {

constexpr int kCoefficients = kGrayPolynomialDegree + 1;

double Device(const PatchMeasurement& m, int c) { return c == 0 ? m.R : c == 1 ? m.G : m.B; }

double Tristimulus(const PatchMeasurement& m, int t) { return t == 0 ? m.X : t == 1 ? m.Y : m.Z; }

}  // namespace

double EvaluatePolynomial(const GrayPolynomial& p, double x) {
    double value = 0.0;
    // Horner's rule from the highest coefficient down; for p = {1, 2, 0, 0, 0, 0} and x = 3 it
    // gives 1 + 2 × 3 = 7.
    for (int i = kGrayPolynomialDegree; i >= 0; --i) value = value * x + p[i];
    return value;
}

GrayPolynomial FitGrayPolynomial(const PatchMeasurement* measurements, int count, int channel) {
    // Normal matrix of power sums: entry (i, j) is the sum of x^(i + j).
    Matrix normal(kCoefficients, kCoefficients);
    std::vector<double> rhs(kCoefficients, 0.0), solution;
    // Expects the gray patches to be the last kGrayPatches entries and count to be at least that
    // many.
    for (int p = count - kGrayPatches; p < count; ++p) {
        const double x = Device(measurements[p], channel);
        const double y = Tristimulus(measurements[p], channel);
        // Powers up to x^10 are needed, because the normal entries sum x^(i + j) with i and j up
        // to 5.
        double powers[2 * kCoefficients - 1];
        powers[0] = 1.0;
        for (int e = 1; e < 2 * kCoefficients - 1; ++e) powers[e] = powers[e - 1] * x;
        for (int i = 0; i < kCoefficients; ++i) {
            rhs[i] += powers[i] * y;
            for (int j = 0; j < kCoefficients; ++j) normal.at(i, j) += powers[i + j];
        }
    }
    GrayPolynomial poly{};
    if (SolveNormalEquationsOrRidge(normal, rhs, solution))
        for (int i = 0; i < kCoefficients; ++i) poly[i] = solution[i];
    return poly;
}

ColorantMatrix FitColorantMatrix(const PatchMeasurement* measurements, int count) {
    std::array<GrayPolynomial, 3> polys;
    for (int c = 0; c < 3; ++c) polys[c] = FitGrayPolynomial(measurements, count, c);
    // Every patch is linearised, not only the gray ones, since the matrix fit uses all count
    // patches.
    std::vector<std::array<double, 3>> linear(count);
    for (int p = 0; p < count; ++p)
        for (int c = 0; c < 3; ++c) linear[p][c] = EvaluatePolynomial(polys[c], Device(measurements[p], c));

    // The normal matrix depends only on the linearised values, so one serves all three target
    // rows.
    Matrix normal(3, 3);
    for (int p = 0; p < count; ++p)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) normal.at(i, j) += linear[p][i] * linear[p][j];

    ColorantMatrix m{};
    for (int t = 0; t < 3; ++t) {
        std::vector<double> rhs(3, 0.0), row;
        for (int p = 0; p < count; ++p)
            for (int i = 0; i < 3; ++i) rhs[i] += linear[p][i] * Tristimulus(measurements[p], t);
        // A failed solve leaves this row at zero from the initialiser.
        if (!SolveNormalEquationsOrRidge(normal, rhs, row)) continue;
        // Row-major: entry t × 3 + i is the weight of channel i for tristimulus t.
        for (int i = 0; i < 3; ++i) m[t * 3 + i] = row[i];
    }
    return m;
}

}  // namespace profgen
