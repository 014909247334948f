#include "marks/refinement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/least_squares.h"
#include "marks/cells.h"
#include "marks/patch_centre.h"
#include "marks/registration.h"

namespace tqx::analysis {
namespace {

constexpr int kPasses = 2;  // the second pass measures about the first pass's grid
constexpr int kRejectionRounds = 3;
constexpr double kRejectSigmas = 3.0;
constexpr double kRejectFloor = 0.5;  // pixels: closer than this a measurement is always kept
constexpr size_t kMinimumMeasurements = 24;

// The grid's unknowns: origin, row step and column step, x and y each.
using GridFitter = LeastSquares<6>;
using GridTerms = GridFitter::Terms;

// A patch centre measured along one direction of the grid: the position of
// the centre along the unit axis, for the patch at (column, row) pitches
// from the upper-left mark.
struct Measurement {
    double column, row;
    double ax, ay;
    double value;
    bool kept = true;

    GridTerms Terms() const { return {ax, ay, column * ax, column * ay, row * ax, row * ay}; }
    double Residual(const GridTerms& grid) const {
        const GridTerms terms = Terms();
        double predicted = 0.0;
        for (size_t n = 0; n < terms.size(); ++n) predicted += terms[n] * grid[n];
        return value - predicted;
    }
};

struct PatchPlace {
    double column, row;
};

std::vector<PatchPlace> MeasuredPlaces(const int32_t columnsInRow[kTargetRows]) {
    std::vector<PatchPlace> places;
    for (int32_t r = 1; r <= kTargetRows; ++r) {
        for (int32_t c = 1; c <= std::clamp(columnsInRow[r - 1], 0, kTargetColumns); ++c)
            places.push_back({double(c), double(r)});
    }
    for (int32_t s = 0; s < it8chart::kGraySteps; ++s) places.push_back({double(s), it8chart::kGrayRow});
    return places;
}

// Every patch, or for the first pass, which only has to bring the coarse
// lattice close, every fourth one on diagonals across the grid.
constexpr int kFirstPassSpacing = 4;

void Measure(const ScanReader& scan, const Lattice& grid, const std::vector<PatchPlace>& places, bool all,
             std::vector<Measurement>& out) {
    out.clear();
    const double along = grid.RowPitch(), down = grid.ColumnPitch();
    const EdgeAxis rowAxis{grid.ux / along, grid.uy / along, along, grid.vx / down, grid.vy / down, down};
    const EdgeAxis columnAxis{rowAxis.px, rowAxis.py, down, rowAxis.ax, rowAxis.ay, along};
    for (const PatchPlace& place : places) {
        if (!all && static_cast<int>(place.column + place.row) % kFirstPassSpacing != 0) continue;
        const double x = grid.X(place.column, place.row), y = grid.Y(place.column, place.row);
        for (const EdgeAxis* axis : {&rowAxis, &columnAxis}) {
            double offset = 0.0;
            if (MeasureCentre(scan, x, y, *axis, offset)) {
                out.push_back({place.column, place.row, axis->ax, axis->ay, axis->ax * x + axis->ay * y + offset});
            }
        }
    }
}

// The grid fitted to the kept measurements; false when they leave it undetermined.
bool Solve(const std::vector<Measurement>& measurements, GridTerms& grid) {
    GridFitter fitter;
    for (const Measurement& m : measurements) {
        if (m.kept) fitter.Add(m.Terms(), m.value);
    }
    return fitter.Solve(grid);
}

// Fits, then leaves out what lies too far from the fit, and fits again.
bool RobustFit(std::vector<Measurement>& measurements, GridTerms& p) {
    for (int round = 0; round < kRejectionRounds; ++round) {
        if (!Solve(measurements, p)) return false;
        std::vector<double> deviations;
        for (const Measurement& m : measurements) deviations.push_back(std::abs(m.Residual(p)));
        std::vector<double> sorted = deviations;
        const double sigma = 1.4826 * MedianOf(sorted.data(), sorted.size());
        const double limit = std::max(kRejectFloor, kRejectSigmas * sigma);
        size_t kept = 0;
        for (size_t k = 0; k < measurements.size(); ++k) {
            measurements[k].kept = deviations[k] <= limit;
            kept += measurements[k].kept;
        }
        if (kept < kMinimumMeasurements) return false;
    }
    return Solve(measurements, p);
}

}  // namespace

int RefineGrid(const ScanReader& scan, const Lattice& coarse, const int32_t columnsInRow[kTargetRows], GridFit& fit) {
    const std::vector<PatchPlace> places = MeasuredPlaces(columnsInRow);
    std::vector<Measurement> measurements;
    Lattice grid = coarse;
    for (int pass = 0; pass < kPasses; ++pass) {
        Measure(scan, grid, places, pass + 1 == kPasses, measurements);
        if (measurements.size() < kMinimumMeasurements) return 0;
        GridTerms p{};
        if (!RobustFit(measurements, p)) return 0;
        grid = Lattice{p[0], p[1], p[2], p[3], p[4], p[5]};
    }
    double sum = 0.0;
    size_t kept = 0;
    const GridTerms p = {grid.originX, grid.originY, grid.ux, grid.uy, grid.vx, grid.vy};
    for (const Measurement& m : measurements) {
        if (!m.kept) continue;
        const double e = m.Residual(p);
        sum += e * e;
        ++kept;
    }
    fit.marks = grid;
    fit.residual = std::sqrt(sum / static_cast<double>(kept));
    fit.kept = static_cast<double>(kept) / (2.0 * static_cast<double>(places.size()));
    return 1;
}

}  // namespace tqx::analysis
