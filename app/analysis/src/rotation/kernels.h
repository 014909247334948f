// The right-angle pixel kernels: each moves whole pixels of one plane of one
// width exactly, from a source tile to its partner in the destination.
#pragma once

#include <cstdint>

#include "analysis/rotation/engine.h"

namespace tqx::analysis {

// One plane of a picture or a mask: its first byte and the bytes per row.
struct RotatePlane {
    uint8_t* base;
    int64_t stride;
};

// Rotates the source tile of a srcWidth x srcHeight plane into the
// destination plane; the destination rectangle follows from the angle.
using RightAngleKernel = void (*)(const RotatePlane& source, const RotatePlane& destination, int32_t srcWidth,
                                  int32_t srcHeight, const RotateRect& sourceTile);

struct RightAngleKernels {
    RightAngleKernel clockwise;         // 90 degrees
    RightAngleKernel counterClockwise;  // 270 degrees
    RightAngleKernel half;              // 180 degrees
};

// The kernels for 1, 8, 16, 24, 32 or 48 bits per pixel in a plane; null
// for any other width.
const RightAngleKernels* RightAngleKernelsFor(int32_t bitsPerPlane);

}  // namespace tqx::analysis
