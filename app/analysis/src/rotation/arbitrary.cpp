/*
 * Implements the sampling side of rotation by any angle. MakeArbitraryMapping fixes the centres
 * and the truncated cosine and sine. SourceBoundsOf tells the engine which source pixels a
 * destination tile needs. The kernel chosen by ArbitraryKernelFor walks the destination tile, maps
 * each pixel back with MapToSource and copies the source pixel found there. Whole-byte formats
 * copy a pixel with memcpy; 1-bit planes move single bits, most significant bit first.
 */
#include "rotation/arbitrary.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tqx::analysis {
namespace {

// The constants are part of the mapping: results must not drift with a
// more precise pi.
constexpr double kPi = 3.1415926;
constexpr double kDegree = 0.005555555555555556;

// Truncates toward zero, so 0.8660 gives 866 and -0.5 gives -500; a negative value is never
// rounded down.
int32_t Thousandths(double value) { return static_cast<int32_t>(std::trunc(kRotateFixedScale * value)); }

// Takes 64-bit coordinates because a mapped position can lie far outside the source, negative
// included.
bool Inside(int64_t x, int64_t y, int32_t width, int32_t height) {
    return x >= 0 && y >= 0 && x < width && y < height;
}

template <typename CopyPixel>
void SampleTile(int32_t srcWidth, int32_t srcHeight, const RotateRect& tile, const ArbitraryMapping& m,
                CopyPixel copy) {
    for (int32_t dy = tile.top; dy < tile.bottom; ++dy) {
        for (int32_t dx = tile.left; dx < tile.right; ++dx) {
            int64_t sx = 0;
            int64_t sy = 0;
            MapToSource(m, dx, dy, sx, sy);
            if (Inside(sx, sy, srcWidth, srcHeight)) copy(sx, sy, dx, dy);
        }
    }
}

template <int Bytes>
void SampleBytes(const RotatePlane& src, const RotatePlane& dst, int32_t srcWidth, int32_t srcHeight,
                 const RotateRect& tile, const ArbitraryMapping& m) {
    SampleTile(srcWidth, srcHeight, tile, m, [&](int64_t sx, int64_t sy, int64_t dx, int64_t dy) {
        // Bytes is the whole pixel, for example 3 for 24 bits, so the coordinates count pixels
        // until they are scaled by it here.
        std::memcpy(dst.base + dy * dst.stride + dx * Bytes, src.base + sy * src.stride + sx * Bytes, Bytes);
    });
}

void SampleBits(const RotatePlane& src, const RotatePlane& dst, int32_t srcWidth, int32_t srcHeight,
                const RotateRect& tile, const ArbitraryMapping& m) {
    SampleTile(srcWidth, srcHeight, tile, m, [&](int64_t sx, int64_t sy, int64_t dx, int64_t dy) {
        // Pixel sx is bit 7 - (sx & 7) of byte sx >> 3, most significant first: sx = 10 reads bit
        // 5 of byte 1. The destination byte keeps its other seven bits.
        const bool on = (src.base[sy * src.stride + (sx >> 3)] >> (7 - (sx & 7))) & 1;
        uint8_t& byte = dst.base[dy * dst.stride + (dx >> 3)];
        const uint8_t bit = static_cast<uint8_t>(0x80u >> (dx & 7));
        byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    });
}

}  // namespace

ArbitraryMapping MakeArbitraryMapping(int32_t angle, int32_t srcWidth, int32_t srcHeight, int32_t dstWidth,
                                      int32_t dstHeight) {
    // With angle 30 the radians come out just under a sixth of kPi's true value, so cosine stores
    // 866 and sine 499, not 500: trunc drops the tiny shortfall.
    const double radians = angle * kPi * kDegree;
    return {(srcWidth + 1) / 2,  (srcHeight + 1) / 2,         (dstWidth + 1) / 2,
            (dstHeight + 1) / 2, Thousandths(std::cos(radians)), Thousandths(std::sin(radians))};
}

RotateRect SourceBoundsOf(const ArbitraryMapping& m, const RotateRect& destTile, int32_t srcWidth,
                          int32_t srcHeight) {
    // Truncation keeps the mapping monotonic in each direction, so the
    // extremes over the tile lie at its corner pixels.
    const int64_t xs[2] = {destTile.left, int64_t{destTile.right} - 1};
    const int64_t ys[2] = {destTile.top, int64_t{destTile.bottom} - 1};
    int64_t left = INT64_MAX, top = INT64_MAX, right = INT64_MIN, bottom = INT64_MIN;
    for (int64_t x : xs) {
        for (int64_t y : ys) {
            int64_t sx = 0;
            int64_t sy = 0;
            MapToSource(m, x, y, sx, sy);
            left = std::min(left, sx);
            top = std::min(top, sy);
            // right and bottom are exclusive, one past the largest source pixel read.
            right = std::max(right, sx + 1);
            bottom = std::max(bottom, sy + 1);
        }
    }
    RotateRect bounds{static_cast<int32_t>(std::clamp<int64_t>(left, 0, srcWidth)),
                      static_cast<int32_t>(std::clamp<int64_t>(top, 0, srcHeight)),
                      static_cast<int32_t>(std::clamp<int64_t>(right, 0, srcWidth)),
                      static_cast<int32_t>(std::clamp<int64_t>(bottom, 0, srcHeight))};
    bounds.right = std::max(bounds.right, bounds.left);
    bounds.bottom = std::max(bounds.bottom, bounds.top);
    return bounds;
}

ArbitraryKernel ArbitraryKernelFor(int32_t bitsPerPlane) {
    switch (bitsPerPlane) {
    case 1: return SampleBits;
    case 8: return SampleBytes<1>;
    case 16: return SampleBytes<2>;
    case 24: return SampleBytes<3>;
    case 32: return SampleBytes<4>;
    case 48: return SampleBytes<6>;
    default: return nullptr;
    }
}

}  // namespace tqx::analysis
