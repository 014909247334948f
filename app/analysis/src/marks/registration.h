// Which lattice point is the upper-left mark: the layout is laid over the
// lattice at every offset, and the offset is kept where a ring of plain
// paper surrounds the patch grid and every row and column of the layout
// holds patches. (The gray scale is looked at once the grid is fitted: a
// coarse lattice may have drifted by then.)
#pragma once

#include <algorithm>
#include <cstdint>

#include "analysis/marks/finder.h"
#include "marks/lattice.h"

namespace tqx::analysis {

// A test's share of evidence as confidence: 0 up to from, 1 from to on.
inline double ConfidenceRamp(double value, double from, double to) {
    return std::clamp((value - from) / (to - from), 0.0, 1.0);
}

struct Registration {
    Lattice marks;            // the lattice with its origin at the upper-left mark
    double confidence = 0.0;  // the weakest of the shares below, 0 to 1
    int32_t refusal = kNoPatchGrid;
    double paperRing = 0.0;  // share of the ring cells that show the paper
    double patchRows = 0.0;  // the smallest share of patches in a row or column of the layout
};

// Returns 1 with the best offset in found (its confidence may be low; then
// found.refusal names the test that the offset coming closest failed), or 0
// when the target fits nowhere on the lattice within the scan.
int RegisterLayout(const ScanReader& scan, const Lattice& lattice, const PixelRect& area,
                   const int32_t columnsInRow[kTargetRows], Registration& found);

}  // namespace tqx::analysis
