// The 33 × 33 × 33 colour lookup table of the A2B0 tag: the regression
// sampled at the grid nodes, optional lightness normalisation, and the
// trilinear lookup used to find the gray-scale end points.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "regression.h"

namespace profgen {

inline constexpr int kGridPoints = 33;
inline constexpr int kGridIntervals = kGridPoints - 1;
inline constexpr int kTableNodes = kGridPoints * kGridPoints * kGridPoints;  // 35,937
inline constexpr double kLookupCellWidth = 256.0 / kGridIntervals;

// Three planes of kTableNodes values on 0..255: L', a', b'. Node index
// (red × 33 + green) × 33 + blue. The planes share one block: a single
// allocation of this size is one the C library keeps for the next call
// rather than handing back to the system and faulting in again.
struct LookupTable {
    std::vector<double> cells;
    std::array<std::span<double>, 3> planes;

    LookupTable();
    LookupTable(const LookupTable&) = delete;
    LookupTable& operator=(const LookupTable&) = delete;
    // Moving keeps the block, so the planes stay valid.
    LookupTable(LookupTable&&) = default;
    static int NodeIndex(int red, int green, int blue) {
        return (red * kGridPoints + green) * kGridPoints + blue;
    }
};

// The device value a grid index stands for: 0, 7, 15, ..., 255.
int NodeValue(int gridIndex);

// Clamps to [0, 255]; a value that is not a number becomes 0.
double ClampToScale(double value);

void FillTable(const RegressionModel& model, LookupTable& table);

// Stretches L' so that the model's black maps to 0 and its white to 255.
// Leaves the plane as it is when white equals black.
void NormaliseLightness(const RegressionModel& model, LookupTable& table);

// Trilinear interpolation; nodes taken at 8n. Inputs are limited to 0..255.
Lab255 LookupTrilinear(const LookupTable& table, double r, double g, double b);

}  // namespace profgen
