/*
 * Cuts sub-blocks out of a preview buffer by moving the pixel pointer; each block keeps its
 * parent's stride, counted in pixels.
 */
#include "frame/image_block.h"

namespace tqx::analysis {

ImageBlock SubBlock(const ImageBlock& block, int32_t dx, int32_t dy, int32_t w, int32_t h) {
    ImageBlock sub = block;
    sub.width = w;
    sub.height = h;
    // The offset is in pixels times the channel count; e.g. stride 640, colour, dx 2, dy 1 gives
    // (640 + 2) × 3 = 1926 bytes.
    sub.pixels = block.pixels + (static_cast<size_t>(dy) * static_cast<size_t>(block.stride) +
                                 static_cast<size_t>(dx)) *
                                    static_cast<size_t>(ChannelCount(block));
    return sub;
}

BlockNode MakeNode(const ImageBlock& image, int32_t x, int32_t y, int32_t w, int32_t h) {
    return BlockNode{x, y, SubBlock(image, x, y, w, h)};
}

BlockNode QuadrantOf(const BlockNode& node, int q) {
    const int32_t w = node.block.width;
    const int32_t h = node.block.height;
    const int32_t hw = w / 2;
    const int32_t hh = h / 2;
    const bool right = q == kTopRight || q == kBottomRight;
    const bool lower = q == kBottomLeft || q == kBottomRight;
    const int32_t dx = right ? hw : 0;
    const int32_t dy = lower ? hh : 0;
    // e.g. width 7 gives a left half 3 wide and a right half 4 wide starting at 3.
    const int32_t qw = right ? w - hw : hw;
    const int32_t qh = lower ? h - hh : hh;
    return BlockNode{node.x + dx, node.y + dy, SubBlock(node.block, dx, dy, qw, qh)};
}

}  // namespace tqx::analysis
