// Pinning the chart's border to the pixel: the outermost edge pixels of the
// corner blocks, or of the blocks along each side.
#pragma once

#include "frame/gradient.h"
#include "frame/grid.h"
#include "frame/refinement.h"

namespace tqx::analysis {

enum class SortKey { kYThenX, kXThenY };

// Orders list ascending by the key, keeping equal nodes in their order.
void SortBlockList(BlockList& list, SortKey key);

// Four points in clockwise order on screen.
using FramePoints = std::array<FramePoint, 4>;

// Frame and points from the extreme edge pixels of the four corner blocks.
void SearchCorners(const ImageBlock& image, const CornerBlocks& corners, EdgeWorkspace& work,
                   TargetFrame& frame, FramePoints& points);

// Frame and points (leftmost, topmost, rightmost, bottommost) from the four
// side lists, which must not be empty; sorts the lists on the way.
void SearchSides(const ImageBlock& image, BorderLists& lists, EdgeWorkspace& work,
                 TargetFrame& frame, FramePoints& points);

}  // namespace tqx::analysis
