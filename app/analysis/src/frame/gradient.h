// The diagonal-gradient edge detector run on the small blocks along the
// chart's border.
#pragma once

#include <cstdint>
#include <vector>

#include "frame/image_block.h"

namespace tqx::analysis {

// The gradient array is 100 × 100 values, 100 to a row; no analysis window
// may be larger.
inline constexpr int32_t kGradientSize = 100;
// A gradient above this marks an edge pixel: a diagonal step of 20 levels.
inline constexpr int32_t kEdgeGradient = 254;

// Writes 13 × the absolute diagonal difference of each pixel of the filtered
// ww × hh block f (rows of ww) into gradient (rows of kGradientSize), the
// last row and column looking back along the other diagonal. Needs
// 2 ≤ ww, hh ≤ kGradientSize.
void DiagonalGradient(const uint8_t* f, int32_t ww, int32_t hh, int32_t* gradient);

// Working memory of the edge search, allocated once per detection.
struct EdgeWorkspace {
    std::vector<int32_t> gradient = std::vector<int32_t>(kGradientSize * kGradientSize);
    std::vector<uint8_t> filtered = std::vector<uint8_t>(kGradientSize * kGradientSize);
};

// Builds the gradient of channel `channel` for the block of node, from a
// window of the image one pixel wider on each side that has a neighbour;
// afterwards gradient element [r][c] belongs to pixel (node.x + c,
// node.y + r). Returns 0 when no gradient can be built (a window under 3 × 3
// or over kGradientSize): such a block has no edge pixels.
int BlockGradient(const ImageBlock& image, const BlockNode& node, int channel,
                  EdgeWorkspace& work);

inline bool IsEdgePixel(const EdgeWorkspace& work, int32_t r, int32_t c) {
    return work.gradient[static_cast<size_t>(r) * kGradientSize + static_cast<size_t>(c)] >
           kEdgeGradient;
}

}  // namespace tqx::analysis
