// Blocks of the preview as the detection sees them: stride in pixels, a
// position in image coordinates, and the quadrants a block halves into.
#pragma once

#include <cstddef>
#include <cstdint>

#include "analysis/frame/detection.h"

namespace tqx::analysis {

inline int ChannelCount(const ImageBlock& block) { return block.isColour ? 3 : 1; }

inline int64_t Area(const ImageBlock& block) {
    return static_cast<int64_t>(block.width) * block.height;
}

// Channel c of pixel (x, y) of a block whose stride is in pixels.
inline uint8_t Sample(const ImageBlock& block, int32_t x, int32_t y, int c) {
    const size_t index = (static_cast<size_t>(y) * static_cast<size_t>(block.stride) +
                          static_cast<size_t>(x)) * static_cast<size_t>(ChannelCount(block)) +
                         static_cast<size_t>(c);
    return block.pixels[index];
}

// The w × h block starting at (dx, dy) inside block; keeps the stride.
ImageBlock SubBlock(const ImageBlock& block, int32_t dx, int32_t dy, int32_t w, int32_t h);

// A candidate block with its first pixel in image coordinates.
struct BlockNode {
    int32_t x = 0;
    int32_t y = 0;
    ImageBlock block;
};

// The block of the image (stride in pixels) at (x, y) of size w × h.
BlockNode MakeNode(const ImageBlock& image, int32_t x, int32_t y, int32_t w, int32_t h);

// Quadrant numbers as TestQuadrants reports them for the corner orders.
enum Quadrant : int { kTopLeft = 1, kTopRight = 2, kBottomLeft = 3, kBottomRight = 4 };

// Quadrant q of node: halves of w/2 and h/2, the right and lower halves
// taking the odd pixel.
BlockNode QuadrantOf(const BlockNode& node, int q);

}  // namespace tqx::analysis
