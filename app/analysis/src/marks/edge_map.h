// Where the patch edges are on the reduced scan and which way they run:
// every pixel's gradient, the row direction first from the gradients'
// directions and then, more closely, as the direction in which the edges
// project most sharply, and the edge profiles across the rows and down the
// columns at that direction.
#pragma once

#include <cstdint>
#include <vector>

#include "marks/period.h"
#include "marks/reduced_image.h"

namespace tqx::analysis {

// How strongly each interior pixel of the reduced scan is an edge across the
// rows (a column boundary) and down the columns (a row boundary), each
// between 0 and 1.
struct EdgeMap {
    int32_t width = 0, height = 0;
    std::vector<float> across, down;
};

struct EdgeProfiles {
    EdgeProfile across, down;  // positions about the centre of the reduced scan
};

// The row direction (radians, clockwise on screen) in angle and the edges in
// map; false when the gradients show no common direction.
bool MapEdges(const ReducedImage& image, EdgeMap& map, double& angle);

// The edge profiles along the row direction and down the column direction.
EdgeProfiles ProjectEdges(const EdgeMap& map, double angle);

}  // namespace tqx::analysis
