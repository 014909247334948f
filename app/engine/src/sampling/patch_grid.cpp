/*
 * Places the target's patch grid in image pixels from three registration marks. MeasureGrid takes
 * the UL-to-UR length and direction as the row axis, and the UR-to-BR length and direction as the
 * column axis. GridPoint then moves a whole or fractional number of pitches along one axis. A
 * patch centre steps down from UL by its row and then along by its column. A neutral centre does
 * the same from the gray row. The checks run from cheap to strict: mark order, then grid span and
 * squareness, then centres inside the image, then whole sample windows inside it.
 */
#include "engine/sampling/patch_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tqx::engine {
namespace {

// The marks' rectangle in pitches: W spans the column pitches, H the row pitches.
constexpr double kColumnPitches = it8chart::kMarkColumns;
constexpr double kRowPitches = it8chart::kMarkRows;

// The overlay marker is an eighth of a pitch: W / (23 * 8), H / (13 * 8).
constexpr double kMarkerDivisorW = kColumnPitches * 8.0;
constexpr double kMarkerDivisorH = kRowPitches * 8.0;

// Converting to double before subtracting keeps coordinates far apart from overflowing in int32
// arithmetic.
double Distance(base::PixelPoint a, base::PixelPoint b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

double Direction(base::PixelPoint from, base::PixelPoint to) {
    return std::atan2(double(to.y) - from.y, double(to.x) - from.x);
}

// Toward zero, and held to the 32-bit range: marks far apart (a caller may
// place them anywhere) put grid points beyond it, where a plain conversion
// is undefined.
int32_t Truncate(double value) {
    constexpr double kLowest = std::numeric_limits<int32_t>::min();
    constexpr double kHighest = std::numeric_limits<int32_t>::max();
    // NaN is the only value unequal to itself, and it maps to 0 because clamping it gives no
    // defined integer.
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), kLowest, kHighest));
}

bool CentreInside(const TargetImage& image, base::PixelPoint p) {
    return p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height;
}

}  // namespace

bool MarksOrdered(const RegistrationMarks& m) {
    // UL must be left of both other marks, and both UL and UR must be above BR. If not, the grid
    // is never measured.
    return m.UL.x < m.UR.x && m.UL.x < m.BR.x && m.UL.y < m.BR.y && m.UR.y < m.BR.y;
}

bool MarksSpanGrid(const RegistrationMarks& marks) {
    // A target scanned askew by more than this is no target the grid fits.
    constexpr double kMaxCornerSkew = 0.5;  // |cos| of the angle at UR: about 30 degrees off square
    if (!MarksOrdered(marks)) return false;
    const GridGeometry grid = MeasureGrid(marks);
    // Each column and row pitch must be at least one sample window wide.
    if (grid.W / kColumnPitches < kSampleWindow || grid.H / kRowPitches < kSampleWindow) return false;
    // Square axes give a cosine of 0. A limit of 0.5 accepts angles from 60 to 120 degrees between
    // the row and column directions.
    const double cosine = std::cos(grid.rowAngle - grid.columnAngle);
    return std::abs(cosine) <= kMaxCornerSkew;
}

GridGeometry MeasureGrid(const RegistrationMarks& marks) {
    GridGeometry grid;
    grid.W = Distance(marks.UL, marks.UR);
    grid.H = Distance(marks.UR, marks.BR);
    grid.rowAngle = Direction(marks.UL, marks.UR);
    grid.columnAngle = Direction(marks.UR, marks.BR);
    return grid;
}

base::PixelPoint GridPoint(const GridGeometry& grid, GridStep mode, base::PixelPoint origin, double angle, double k) {
    const bool alongColumn = mode == GridStep::AlongColumn;
    const double length = alongColumn ? grid.H : grid.W;
    const double divisor = alongColumn ? kRowPitches : kColumnPitches;
    // Each step is length divided by pitches, times k. For example, if W is 50 times
    // kColumnPitches, the row angle is 0 and k is 3, the point lies 150 pixels right of origin.
    return {Truncate(origin.x + std::cos(angle) * length * k / divisor),
            Truncate(origin.y + std::sin(angle) * length * k / divisor)};
}

base::PixelPoint PatchCentre(const GridGeometry& grid, const RegistrationMarks& marks, int row, int column) {
    // Row 1 lies one full row pitch below UL, not at UL itself.
    const base::PixelPoint rowOrigin = GridPoint(grid, GridStep::AlongColumn, marks.UL, grid.columnAngle, row);
    return GridPoint(grid, GridStep::AlongRow, rowOrigin, grid.rowAngle, column);
}

base::PixelPoint NeutralCentre(const GridGeometry& grid, const RegistrationMarks& marks, int index) {
    const base::PixelPoint origin =
        GridPoint(grid, GridStep::AlongColumn, marks.UL, grid.columnAngle, it8chart::kGrayRow);
    return GridPoint(grid, GridStep::AlongRow, origin, grid.rowAngle, index);
}

bool ComputePatchCentres(const TargetImage& image, PatchOverlay& overlay) {
    const RegistrationMarks& marks = image.marks;
    if (!MarksOrdered(marks)) {
        return false;
    }
    const GridGeometry grid = MeasureGrid(marks);
    // The marker is the smaller of the two eighths of a pitch. For example, W equal to 80 marker
    // divisors and H equal to 60 gives 60.
    overlay.markerSize = std::min(Truncate(grid.W / kMarkerDivisorW), Truncate(grid.H / kMarkerDivisorH));
    // Every centre is still written after one falls outside. The flag only reports the result.
    bool inside = true;
    for (int row = 1; row <= kGridRows; ++row) {
        for (int column = 1; column <= kGridColumns; ++column) {
            const base::PixelPoint centre = PatchCentre(grid, marks, row, column);
            overlay.grid[row - 1][column - 1] = centre;
            inside = inside && CentreInside(image, centre);
        }
    }
    for (int i = 0; i < kNeutralCount; ++i) {
        // Neutral indices start at 0, so the first neutral sits directly below UL on the gray row.
        overlay.neutrals[i] = NeutralCentre(grid, marks, i);
        inside = inside && CentreInside(image, overlay.neutrals[i]);
    }
    return inside;
}

bool WindowInside(const TargetImage& image, base::PixelPoint centre) {
    // The subtraction is done in 64 bits because Truncate can return the int32 minimum, and
    // subtracting the offset from it would overflow.
    const int64_t left = int64_t{centre.x} - kSampleWindowOffset;
    const int64_t top = int64_t{centre.y} - kSampleWindowOffset;
    return left >= 0 && top >= 0 && left + kSampleWindow <= image.width && top + kSampleWindow <= image.height;
}

std::vector<base::PixelPoint> LayoutCentres(const RegistrationMarks& marks, int entryCount, bool kodakTarget) {
    const GridGeometry grid = MeasureGrid(marks);
    std::vector<base::PixelPoint> centres;
    // The layout's centres come first in GridPositions order, and the neutrals follow in index
    // order.
    centres.reserve(kMaxPatches);
    for (const GridPosition& p : PatchLayout::For(entryCount, kodakTarget).GridPositions()) {
        centres.push_back(PatchCentre(grid, marks, p.row, p.column));
    }
    for (int i = 0; i < kNeutralCount; ++i) {
        centres.push_back(NeutralCentre(grid, marks, i));
    }
    return centres;
}

bool SamplingAreaInside(const TargetImage& image, int entryCount, bool kodakTarget) {
    const std::vector<base::PixelPoint> centres = LayoutCentres(image.marks, entryCount, kodakTarget);
    // Unlike ComputePatchCentres, this tests whole sample windows, and only for the layout's cells
    // and the neutrals. One window outside the image makes it false.
    return std::all_of(centres.begin(), centres.end(),
                       [&image](const base::PixelPoint& centre) { return WindowInside(image, centre); });
}

}  // namespace tqx::engine
