#include "marks/registration.h"

#include <algorithm>
#include <cmath>

#include "marks/cells.h"

namespace tqx::analysis {
namespace {

// The confidence of each test rises from 0 to 1 between these shares.
constexpr double kRingFrom = 0.75, kRingTo = 0.95;
constexpr double kRowsFrom = 0.55, kRowsTo = 0.85;
// Below these shares of the closest offset there is no grid on paper at all.
constexpr double kGridRing = 0.6, kGridPatches = 0.5;

// The paper as the ring shows it: the median colour and spread of its cells.
struct Paper {
    float rgb[3] = {};
    float spread = 0.0f;

    bool Shows(const CellColour& cell) const {
        return ColourDistance(cell.rgb, rgb) <= ColourTolerance(cell.spread, spread);
    }
};

// The cells of the ring around the grid: rows 0 and 13 over columns 1-22,
// columns 0 and 23 over rows 1-12.
constexpr size_t kRingCells = 2 * kTargetColumns + 2 * kTargetRows;

template <typename Visit>
void ForRing(Visit visit) {
    for (int32_t c = 1; c <= kTargetColumns; ++c) {
        visit(c, 0);
        visit(c, it8chart::kMarkRows);
    }
    for (int32_t r = 1; r <= kTargetRows; ++r) {
        visit(0, r);
        visit(it8chart::kMarkColumns, r);
    }
}

struct Offset {
    int32_t i0 = 0, j0 = 0;
    double ring = 0.0, rows = 0.0, patches = 0.0;
    double confidence = 0.0;
    int32_t refusal = kNoPatchGrid;
};

class Evaluation {
public:
    Evaluation(const CellTable& cells, const int32_t columnsInRow[kTargetRows])
        : cells_(cells), columns_(columnsInRow) {}

    // False when a cell of the target at this offset lies outside the scan.
    bool Evaluate(Offset& o) const {
        Paper paper;
        if (!PaperOf(o, paper) || !Patches(o, paper)) return false;
        Ring(o, paper);
        Judge(o);
        return true;
    }

private:
    const CellColour* Cell(const Offset& o, int32_t c, int32_t r) const { return cells_.At(o.i0 + c, o.j0 + r); }

    // Runs for every offset of every lattice tried: the ring's values go
    // into fixed arrays, not the heap.
    bool PaperOf(const Offset& o, Paper& paper) const {
        float channel[4][kRingCells];
        size_t count = 0;
        bool inside = true;
        ForRing([&](int32_t c, int32_t r) {
            if (!inside) return;
            const CellColour* cell = Cell(o, c, r);
            if (!cell) {
                inside = false;
                return;
            }
            for (int k = 0; k < 3; ++k) channel[k][count] = cell->rgb[k];
            channel[3][count] = cell->spread;
            ++count;
        });
        if (!inside) return false;
        for (int k = 0; k < 3; ++k) paper.rgb[k] = MedianOf(channel[k], count);
        paper.spread = MedianOf(channel[3], count);
        return true;
    }

    // PaperOf has seen every ring cell inside the scan.
    void Ring(Offset& o, const Paper& paper) const {
        int32_t plain = 0, total = 0;
        ForRing([&](int32_t c, int32_t r) {
            ++total;
            plain += paper.Shows(*Cell(o, c, r));
        });
        o.ring = double(plain) / total;
    }

    bool Patches(Offset& o, const Paper& paper) const {
        int32_t columnPatches[kTargetColumns] = {}, columnCells[kTargetColumns] = {};
        int32_t patches = 0, cellsSeen = 0;
        o.rows = 1.0;
        for (int32_t r = 1; r <= kTargetRows; ++r) {
            int32_t inRow = 0;
            const int32_t columns = std::clamp(columns_[r - 1], 0, kTargetColumns);
            for (int32_t c = 1; c <= columns; ++c) {
                const CellColour* cell = Cell(o, c, r);
                if (!cell) return false;
                const bool patch = !paper.Shows(*cell);
                inRow += patch;
                columnPatches[c - 1] += patch;
                ++columnCells[c - 1];
            }
            patches += inRow;
            cellsSeen += columns;
            if (columns > 0) o.rows = std::min(o.rows, double(inRow) / columns);
        }
        for (int32_t c = 0; c < kTargetColumns; ++c) {
            if (columnCells[c] > 0) o.rows = std::min(o.rows, double(columnPatches[c]) / columnCells[c]);
        }
        o.patches = cellsSeen > 0 ? double(patches) / cellsSeen : 0.0;
        return cellsSeen > 0;
    }

    static void Judge(Offset& o) {
        o.confidence = std::min(ConfidenceRamp(o.ring, kRingFrom, kRingTo), ConfidenceRamp(o.rows, kRowsFrom, kRowsTo));
        if (o.confidence >= kMinimumMarkConfidence) {
            o.refusal = kMarksFound;
        } else {
            o.refusal = o.ring < kGridRing || o.patches < kGridPatches ? kNoPatchGrid : kLayoutMismatch;
        }
    }

    const CellTable& cells_;
    const int32_t* columns_;
};

// How close an offset that fails came to fitting, to name the test it failed.
double Closeness(const Offset& o) { return o.ring + o.patches; }

}  // namespace

int RegisterLayout(const ScanReader& scan, const Lattice& lattice, const PixelRect& area,
                   const int32_t columnsInRow[kTargetRows], Registration& found) {
    found = Registration{};
    CellTable cells;
    if (!cells.Sample(scan, lattice, area)) return 0;
    const Evaluation evaluation(cells, columnsInRow);

    Offset best, closest, runnerUp;
    bool any = false;
    for (int32_t j0 = cells.FirstRow(); j0 <= cells.LastRow(); ++j0) {
        for (int32_t i0 = cells.FirstColumn(); i0 <= cells.LastColumn(); ++i0) {
            Offset o;
            o.i0 = i0;
            o.j0 = j0;
            if (!evaluation.Evaluate(o)) continue;
            if (!any || o.confidence > best.confidence) {
                runnerUp = best;
                best = o;
            } else if (o.confidence > runnerUp.confidence) {
                runnerUp = o;
            }
            if (!any || Closeness(o) > Closeness(closest)) closest = o;
            any = true;
        }
    }
    if (!any) return 0;
    // Two offsets that both fit would leave the grid to chance.
    const bool ambiguous =
        best.confidence >= kMinimumMarkConfidence && runnerUp.confidence >= kMinimumMarkConfidence;
    if (ambiguous) {
        best.confidence = std::min(best.confidence, 1.0 - runnerUp.confidence);
        best.refusal = kLayoutMismatch;
    }
    // Only when nothing fitted at all is the nearest miss the better report.
    const Offset& reported = ambiguous || best.confidence > 0.0 ? best : closest;
    found.marks = lattice.MovedTo(reported.i0, reported.j0);
    found.confidence = reported.confidence;
    found.refusal = reported.refusal;
    found.paperRing = reported.ring;
    found.patchRows = reported.rows;
    return 1;
}

}  // namespace tqx::analysis
