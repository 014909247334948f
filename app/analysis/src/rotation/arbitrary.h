// Rotation by any angle: every destination pixel is sampled from the source
// by inverse rotation about the two centres in fixed point (thousandths),
// nearest neighbour. Destination pixels whose source position lies outside
// the source are left untouched.
#pragma once

#include <cstdint>

#include "analysis/rotation/engine.h"
#include "rotation/kernels.h"

namespace tqx::analysis {

inline constexpr int32_t kRotateFixedScale = 1000;

struct ArbitraryMapping {
    int32_t sourceCentreX;
    int32_t sourceCentreY;
    int32_t destCentreX;
    int32_t destCentreY;
    int32_t cosine;  // thousandths, truncated
    int32_t sine;
};

// The centres are ((width + 1) / 2, (height + 1) / 2) of each image.
ArbitraryMapping MakeArbitraryMapping(int32_t angle, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                                      int32_t dstHeight);

inline void MapToSource(const ArbitraryMapping& m, int64_t dx, int64_t dy, int64_t& sx, int64_t& sy) {
    const int64_t x = dx - m.destCentreX;
    const int64_t y = dy - m.destCentreY;
    sx = m.sourceCentreX + (x * m.cosine + y * m.sine) / kRotateFixedScale;
    sy = m.sourceCentreY + (y * m.cosine - x * m.sine) / kRotateFixedScale;
}

// The source pixels a destination tile reads: the bounding box of the tile
// turned back, clipped to the source (possibly empty).
RotateRect SourceBoundsOf(const ArbitraryMapping& m, const RotateRect& destTile, int32_t srcWidth,
                          int32_t srcHeight);

using ArbitraryKernel = void (*)(const RotatePlane& source, const RotatePlane& destination, int32_t srcWidth,
                                 int32_t srcHeight, const RotateRect& destTile, const ArbitraryMapping& m);

// The sampling kernel for 1, 8, 16, 24, 32 or 48 bits per pixel in a plane;
// null for any other width.
ArbitraryKernel ArbitraryKernelFor(int32_t bitsPerPlane);

}  // namespace tqx::analysis
