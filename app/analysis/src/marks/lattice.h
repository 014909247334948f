// The regular lattice of a target's patches, as the mark finder first sees
// it on a reduced copy of the scan: the direction of the patch edges, and
// the pitch and phase of the rows and columns from the periodicity of those
// edges across and down the target. The edges alone leave the pitch in
// doubt (a harmonic or a multiple may repeat as strongly), so several
// lattices are proposed and the layout decides between them.
#pragma once

#include <cstdint>

#include "marks/scan_reader.h"

namespace tqx::analysis {

// Scan pixels of the lattice point (i, j) = origin + i * u + j * v: u is
// one pitch along a row, v one pitch down a column.
struct Lattice {
    double originX = 0.0, originY = 0.0;
    double ux = 0.0, uy = 0.0;
    double vx = 0.0, vy = 0.0;

    double X(double i, double j) const { return originX + i * ux + j * vx; }
    double Y(double i, double j) const { return originY + i * uy + j * vy; }
    double RowPitch() const;     // length of u
    double ColumnPitch() const;  // length of v
    // The lattice coordinates (i, j) of a scan point; false for a degenerate lattice.
    bool Coordinates(double x, double y, double& i, double& j) const;
    // The same lattice with its origin moved to the point (i, j).
    Lattice MovedTo(double i, double j) const;
};

inline constexpr int kMaxLattices = 8;

// Fills lattices with the candidates whose origin is a patch centre near the
// middle of area, those with the most nearly square patches first, and
// returns their number: 0 when the area shows no periodic edges in two
// directions.
int EstimateLattices(const ScanReader& scan, const PixelRect& area, Lattice lattices[kMaxLattices]);

}  // namespace tqx::analysis
