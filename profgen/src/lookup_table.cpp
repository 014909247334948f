/*
 * Samples the regression at the 33 grid values per axis into three planes of one block, can
 * rescale the lightness plane between the model's black and white, and reads the table back by
 * trilinear interpolation. NormaliseLightness and LookupTrilinear both work on the planes
 * FillTable has filled.
 */
#include "lookup_table.h"

#include <cmath>

namespace profgen {
namespace {
constexpr double kScaleMax = 255.0;
}  // namespace

// The three spans point into the one zeroed block; copying is deleted because copied spans would
// still point at the source's block.
LookupTable::LookupTable() : cells(3 * static_cast<std::size_t>(kTableNodes), 0.0) {
    for (int o = 0; o < 3; ++o) planes[o] = std::span<double>(cells.data() + o * kTableNodes, kTableNodes);
}

// Index 1 gives 7 and index 32 gives 255.
int NodeValue(int gridIndex) { return gridIndex == 0 ? 0 : 8 * gridIndex - 1; }

double ClampToScale(double value) {
    if (!(value >= 0.0)) return 0.0;  // also catches NaN
    return value > kScaleMax ? kScaleMax : value;
}

void FillTable(const RegressionModel& model, LookupTable& table) {
    // Blue varies fastest, so the model is reduced to a polynomial in B once
    // per red-green line, and each line is a run of consecutive nodes.
    double blue[kGridPoints];
    for (int k = 0; k < kGridPoints; ++k) blue[k] = NodeValue(k);
    for (int i = 0; i < kGridPoints; ++i)
        for (int j = 0; j < kGridPoints; ++j) {
            const BluePolynomials line = model.AlongBlue(NodeValue(i), NodeValue(j));
            const int first = LookupTable::NodeIndex(i, j, 0);
            for (int o = 0; o < 3; ++o) {
                double* out = table.planes[o].data() + first;
                for (int k = 0; k < kGridPoints; ++k)
                    out[k] = ClampToScale(RegressionModel::EvaluatePolynomial(line[o], blue[k]));
            }
        }
}

void NormaliseLightness(const RegressionModel& model, LookupTable& table) {
    // White is clamped to 0..255 but black is not. Example: black 10 and white 250 take a
    // lightness of 130 to 120 / 240 × 255 = 127.5.
    const double white = ClampToScale(model.Evaluate(kScaleMax, kScaleMax, kScaleMax)[0]);
    const double black = model.Evaluate(0.0, 0.0, 0.0)[0];
    const double range = white - black;
    if (range == 0.0 || !std::isfinite(range)) return;
    for (double& lightness : table.planes[0]) lightness = ClampToScale((lightness - black) / range * kScaleMax);
}

Lab255 LookupTrilinear(const LookupTable& table, double r, double g, double b) {
    const double scaled[3] = {ClampToScale(r) / kLookupCellWidth, ClampToScale(g) / kLookupCellWidth,
                              ClampToScale(b) / kLookupCellWidth};
    int cell[3];
    double frac[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = static_cast<int>(scaled[a]);
        // Keeps cell + 1 within the 33 grid points; 255 scales to 31.875, which is cell 31 with
        // frac 0.875.
        if (cell[a] >= kGridIntervals) cell[a] = kGridIntervals - 1;
        frac[a] = scaled[a] - cell[a];
    }
    Lab255 out{0.0, 0.0, 0.0};
    for (int corner = 0; corner < 8; ++corner) {
        // Bit 2 picks red, bit 1 green and bit 0 blue; at r = g = b = 4 every corner weighs 0.125.
        const int di = (corner >> 2) & 1, dj = (corner >> 1) & 1, dk = corner & 1;
        const double weight = (di ? frac[0] : 1.0 - frac[0]) * (dj ? frac[1] : 1.0 - frac[1]) *
                              (dk ? frac[2] : 1.0 - frac[2]);
        if (weight == 0.0) continue;
        const int node = LookupTable::NodeIndex(cell[0] + di, cell[1] + dj, cell[2] + dk);
        for (int o = 0; o < 3; ++o) out[o] += weight * table.planes[o][node];
    }
    return out;
}

}  // namespace profgen
