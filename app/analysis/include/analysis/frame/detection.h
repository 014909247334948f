// Finds the colour target on a preview of the scanner bed: the bounding
// rectangle of the textured chart against the flat bed, and four corner
// points, squared so that they form a rectangle.
//
// Plain structures and a free function; no state survives a call and the
// image is never written.
#pragma once

#include <cstdint>

namespace tqx::analysis {

// An interleaved 8-bit image or a rectangular block of one. On the image
// handed to FindTargetFrame the stride is in bytes; on blocks inside the
// detection it is in pixels. The channel count comes from isColour alone.
struct ImageBlock {
    int16_t bitsPerPixel = 24;  // 8 or 24
    int16_t isColour = 1;       // nonzero: 3 interleaved channels, else 1
    int32_t stride = 0;
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* pixels = nullptr;
};

// Inclusive pixel coordinates.
struct TargetFrame {
    int32_t top = 0;
    int32_t left = 0;
    int32_t bottom = 0;
    int32_t right = 0;
};

struct FramePoint {
    int32_t x = 0;
    int32_t y = 0;
};

// Returns 0 when the bit depth is not 8 or 24 (outputs untouched), when the
// geometry cannot describe a buffer (no pixels, an empty image, a stride
// shorter than a row or not a whole number of pixels) or when working memory
// runs out. Otherwise returns 1; a blank image, or one without a square
// corner, then leaves the points (and for a blank image the frame) at zero.
// The points run clockwise on screen: top-left, top-right, bottom-right,
// bottom-left when the target is upright, else leftmost, topmost, rightmost
// and bottommost. Every point and side lies inside the image.
int16_t FindTargetFrame(const ImageBlock& image, TargetFrame& frame, FramePoint& p0,
                        FramePoint& p1, FramePoint& p2, FramePoint& p3);

}  // namespace tqx::analysis
