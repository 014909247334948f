// The grid to the pixel and below: the two edges of every patch of the
// layout (and of every gray step) are found across and down the patch at
// full resolution, their midpoints give the patch's centre along each
// direction, and one affine grid is fitted to all centres by least squares,
// leaving out the measurements that disagree with the rest (a speck of dust,
// a neighbour of the same colour).
#pragma once

#include <cstdint>

#include "analysis/marks/finder.h"
#include "marks/lattice.h"

namespace tqx::analysis {

struct GridFit {
    Lattice marks;          // origin at the upper-left mark
    double residual = 0.0;  // RMS distance of the kept measurements from the grid, pixels
    double kept = 0.0;      // share of all possible measurements that were kept
};

// Returns 1 with the fitted grid, 0 when too few patch edges could be
// measured to fit one. coarse must have its origin at the upper-left mark
// and be within a fifth of a pitch of the patches.
int RefineGrid(const ScanReader& scan, const Lattice& coarse, const int32_t columnsInRow[kTargetRows], GridFit& fit);

}  // namespace tqx::analysis
