// Halving of the border cells down to small blocks on the chart's outline,
// so that the edge detector only runs where the border is.
#pragma once

#include <array>
#include <cstdint>

#include "frame/grid.h"

namespace tqx::analysis {

// Blocks of at most this many pixels are small enough for the edge search.
inline constexpr int64_t kSmallBlockArea = 400;

// The corner blocks in the order top-left, top-right, bottom-left,
// bottom-right.
using CornerBlocks = std::array<BlockNode, 4>;

// Halves each corner cell towards its corner while it is larger than a small
// block. Returns false when the first halving split the four corners
// differently, so that they do not line up as the corners of a rectangle;
// the blocks are then not to be used.
bool RefineCorners(const CellGrid& grid, const BorderLists& lists, CornerBlocks& corners);

// Replaces list by the small blocks along the outermost edge of its side;
// order is 5 (left), 6 (right), 7 (top) or 8 (bottom).
void RefineEdgeList(BlockList& list, int order);

}  // namespace tqx::analysis
