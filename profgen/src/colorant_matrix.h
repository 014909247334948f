// The 3 × 3 colorant matrix of the rXYZ, gXYZ and bXYZ tags: gray-scale
// polynomials linearise each channel, then each of X, Y, Z is fitted as a
// combination of the linearised channels without a constant term.
#pragma once

#include <array>

#include "profgen.h"

namespace profgen {

inline constexpr int kGrayPolynomialDegree = 5;

// a0 + a1 x + ... + a5 x^5, constant first.
using GrayPolynomial = std::array<double, kGrayPolynomialDegree + 1>;

// Rows X, Y, Z; columns R, G, B.
using ColorantMatrix = std::array<double, 9>;

double EvaluatePolynomial(const GrayPolynomial& p, double x);

// Least squares over the last 24 patches of device channel (0 R, 1 G, 2 B)
// against X, Y or Z of the same patches.
GrayPolynomial FitGrayPolynomial(const PatchMeasurement* measurements, int count, int channel);

// On the device values as found in the array; the array is not changed.
// A degenerate target falls back to a ridge fit, so the entries stay finite.
ColorantMatrix FitColorantMatrix(const PatchMeasurement* measurements, int count);

}  // namespace profgen
