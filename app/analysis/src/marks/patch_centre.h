// The centre of one patch along one direction, from its two edges: a
// profile of the colour across the patch (averaged over lines through its
// middle half), its distance from the patch's own colour, and on each side
// the first strong rise of that distance going outwards. Taking the first
// rise rather than the strongest one keeps to the patch's own edge when a
// strip of paper and then a neighbour of another colour follow.
#pragma once

#include "marks/scan_reader.h"

namespace tqx::analysis {

// The direction measured along (unit ax, ay; the pitch along it) and the
// one across it (unit px, py; the pitch along that).
struct EdgeAxis {
    double ax, ay, along;
    double px, py, across;
};

// The patch centre's offset from (x, y) along the axis, in pixels. False
// when the profile leaves the scan, an edge is too faint for the noise, or
// the edges found are not a patch's width apart.
bool MeasureCentre(const ScanReader& scan, double x, double y, const EdgeAxis& axis, double& offset);

}  // namespace tqx::analysis
