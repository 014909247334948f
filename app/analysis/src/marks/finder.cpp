#include "analysis/marks/finder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "marks/gray_scale.h"
#include "marks/lattice.h"
#include "marks/refinement.h"
#include "marks/registration.h"
#include "marks/scan_reader.h"

namespace tqx::analysis {
namespace {

// The fitted grid is trusted from these shares of kept edge measurements
// and below these residuals (in pitches) on; confidence ramps in between.
constexpr double kKeptFrom = 0.12, kKeptTo = 0.3;
constexpr double kResidualFrom = 0.08, kResidualTo = 0.03;

// The sampling step reads 10 x 10 pixels from 5 left of and above a centre;
// one pixel more covers the rounding of the marks.
constexpr double kWindowMargin = 6.0;

bool AreaOf(const TargetFrame& frame, const ScanReader& scan, PixelRect& area) {
    if (frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0) {
        area = {0, 0, scan.Width(), scan.Height()};
        return true;
    }
    if (frame.left < 0 || frame.top < 0 || frame.right >= scan.Width() || frame.bottom >= scan.Height() ||
        frame.left >= frame.right || frame.top >= frame.bottom)
        return false;
    area = {frame.left, frame.top, frame.right + 1, frame.bottom + 1};
    return true;
}

bool LayoutUsable(const int32_t columnsInRow[kTargetRows]) {
    return std::all_of(columnsInRow, columnsInRow + kTargetRows,
                       [](int32_t n) { return n >= 1 && n <= kTargetColumns; });
}

bool WindowsInside(const ScanReader& scan, const Lattice& grid, const int32_t columnsInRow[kTargetRows]) {
    const auto inside = [&](double c, double r) {
        const double x = grid.X(c, r), y = grid.Y(c, r);
        return x >= kWindowMargin && y >= kWindowMargin && x + kWindowMargin <= scan.Width() &&
               y + kWindowMargin <= scan.Height();
    };
    for (int32_t r = 1; r <= kTargetRows; ++r) {
        for (int32_t c : {1, columnsInRow[r - 1]}) {
            if (!inside(c, r)) return false;
        }
    }
    return inside(0, it8chart::kGrayRow) && inside(it8chart::kGraySteps - 1, it8chart::kGrayRow);
}

MarkPoint Rounded(double x, double y) {
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

// The tests run in the order of the refusals' numbers; a candidate refused
// later came closer, and among those refused at the same test the more
// confident one.
bool CameCloser(const FoundMarks& a, const FoundMarks& b) {
    return a.refusal != b.refusal ? a.refusal > b.refusal : a.confidence > b.confidence;
}

int Refuse(FoundMarks& found, int32_t refusal) {
    found.refusal = refusal == kMarksFound ? kNoPatchGrid : refusal;
    found.UL = found.UR = found.BR = MarkPoint{};
    return 0;
}

// The marks from one candidate lattice: the layout placed on it, the grid
// fitted to the patch edges, the windows checked. Returns 1 with the marks
// in found, 0 with found's confidence and refusal.
int Propose(const ScanReader& scan, const Lattice& lattice, const PixelRect& area,
            const int32_t columnsInRow[kTargetRows], FoundMarks& found) {
    Registration registration;
    if (!RegisterLayout(scan, lattice, area, columnsInRow, registration)) return Refuse(found, kNoPatchGrid);
    found.confidence = registration.confidence;
    if (registration.refusal != kMarksFound || registration.confidence < kMinimumMarkConfidence)
        return Refuse(found, registration.refusal);

    GridFit fit;
    if (!RefineGrid(scan, registration.marks, columnsInRow, fit)) {
        found.confidence = 0.0;
        return Refuse(found, kIrregularGrid);
    }
    const Lattice& grid = fit.marks;
    found.pitch = grid.RowPitch();
    found.angleDegrees = std::atan2(grid.uy, grid.ux) * 180.0 / std::numbers::pi;
    found.residual = fit.residual;
    found.confidence = std::min({found.confidence, ConfidenceRamp(fit.kept, kKeptFrom, kKeptTo),
                                 ConfidenceRamp(fit.residual / found.pitch, kResidualFrom, kResidualTo)});
    if (found.confidence < kMinimumMarkConfidence) return Refuse(found, kIrregularGrid);
    const GrayScaleCheck gray = CheckGrayScale(scan, grid);
    if (!gray.inside) return Refuse(found, kOutsideImage);
    found.confidence = std::min(found.confidence, gray.confidence);
    if (found.confidence < kMinimumMarkConfidence) return Refuse(found, kNoGrayScale);
    if (!WindowsInside(scan, grid, columnsInRow)) return Refuse(found, kOutsideImage);

    found.UL = Rounded(grid.X(0, 0), grid.Y(0, 0));
    constexpr int32_t right = it8chart::kMarkColumns, bottom = it8chart::kMarkRows;
    found.UR = Rounded(grid.X(right, 0), grid.Y(right, 0));
    found.BR = Rounded(grid.X(right, bottom), grid.Y(right, bottom));
    found.refusal = kMarksFound;
    return 1;
}

}  // namespace

int FindRegistrationMarks(const MarkSearch& search, FoundMarks& found) {
    found = FoundMarks{};
    const ScanReader scan(search.image);
    PixelRect area;
    if (!scan.Valid() || !AreaOf(search.frame, scan, area) || !LayoutUsable(search.columnsInRow))
        return Refuse(found, kUnusableImage);

    Lattice lattices[kMaxLattices];
    const int candidates = EstimateLattices(scan, area, lattices);
    // The candidate that passed the most tests names the reason.
    FoundMarks closest;
    closest.refusal = kNoPatchGrid;
    for (int k = 0; k < candidates; ++k) {
        FoundMarks attempt;
        if (Propose(scan, lattices[k], area, search.columnsInRow, attempt)) {
            found = attempt;
            return 1;
        }
        if (k == 0 || CameCloser(attempt, closest)) closest = attempt;
    }
    found.confidence = closest.confidence;
    return Refuse(found, closest.refusal);
}

}  // namespace tqx::analysis
