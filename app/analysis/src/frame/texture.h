// The texture test that tells chart patches from the flat scanner bed, and
// the quadrant tests that halve a block towards the outside of the chart.
#pragma once

#include <cstdint>

#include "frame/image_block.h"

namespace tqx::analysis {

// Variance (in squared levels) that a block must reach, before and after the
// median filter, to count as textured.
inline constexpr int kTextureThreshold = 36;

// 1 when the largest per-channel variance reaches threshold both on the raw
// and on the median-filtered values. Blocks under 3 × 3 are not textured.
int IsTexturedBlock(const ImageBlock& block, int threshold);

// Bits of the masks that the side orders (5-8) return.
inline constexpr int kMaskTopLeft = 0x1;
inline constexpr int kMaskTopRight = 0x10;
inline constexpr int kMaskBottomLeft = 0x100;
inline constexpr int kMaskBottomRight = 0x1000;

// Orders of TestQuadrants: 1-4 for the corner cells (top-left, top-right,
// bottom-left, bottom-right), 5-8 for the left, right, top and bottom lists.
inline constexpr int kOrderTopLeftCorner = 1;
inline constexpr int kOrderLeftList = 5;

// Orders 1-4 return the number of the first textured quadrant in the order's
// sequence (0 for none); orders 5-8 a mask of the textured quadrants of the
// preferred half, or of the other half when the preferred has none. Any
// other order returns 0.
int TestQuadrants(const BlockNode& node, int order, int threshold);

// The two mask bits of each half for a side order, preferred half first,
// each in the order the quadrants are kept.
struct SideHalves {
    int preferred[2];
    int other[2];
};
SideHalves HalvesOfOrder(int order);

// The quadrant number of a single mask bit.
int QuadrantOfMaskBit(int bit);

}  // namespace tqx::analysis
