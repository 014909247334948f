// The rows an image operation walks: the rectangle of the source, the place
// it lands in the destination, and the destination completion that a
// negative stride asks for.
#pragma once

#include "imaging.h"

#include <cstdint>

namespace imaging::detail {

struct Region {
    int32_t width = 0;
    int32_t height = 0;
    const uint8_t* src[3] = {};  // first pixel, per plane (one plane unless planar)
    uint8_t* dst[3] = {};
    int64_t srcStride = 0;
    int64_t dstStride = 0;
};

// Checks both descriptors and rectangles so that every row touched lies in
// its image, and fills *region. *completed receives the destination as it
// will be once a negative stride has been resolved; the caller stores it only
// when the operation goes ahead, so a refused call leaves the caller's
// descriptor as it was. Returns false for anything that would read or write
// outside the images.
bool ResolveRegion(const ImageDesc& src, const ImageDesc& dst, const Rect* srcRect, const Rect* dstRect,
                   ImageDesc* completed, Region* region);

}  // namespace imaging::detail
