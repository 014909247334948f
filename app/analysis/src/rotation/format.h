// How a picture's bits per pixel and layout arrange its pixels in memory,
// as far as moving whole pixels is concerned.
#pragma once

#include <cstdint>

namespace tqx::analysis {

struct RotatePixelFormat {
    int32_t planes = 0;        // 1, or 3 for the planar 24-bit layout
    int32_t bitsPerPlane = 0;  // bits one pixel occupies in a plane: 1, 8, 16, 24, 32 or 48
};

// False for a combination the engine does not accept.
bool ResolvePixelFormat(int16_t bitsPerPixel, int16_t layout, RotatePixelFormat& format);

// Bits one pixel occupies over all its planes; tile sizes are counted in
// these so that a budget is never exceeded by padding or word storage.
inline int64_t StoredBitsPerPixel(const RotatePixelFormat& format) {
    return static_cast<int64_t>(format.planes) * format.bitsPerPlane;
}

// Bytes of a row of pixels of the given stored bits each.
inline int64_t RowBytesOf(int64_t pixels, int64_t bitsPerPixel) { return (pixels * bitsPerPixel + 7) / 8; }

}  // namespace tqx::analysis
