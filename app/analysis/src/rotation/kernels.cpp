/*
 * Hands out, for each bits-per-plane width, a table of three kernels: clockwise, counter-clockwise
 * and half turn. Whole-byte widths use QuarterTurn for the quarter turns and a row-reversing copy
 * for the half turn. 1-bit planes map each pixel's coordinates and move it with single-bit reads
 * and writes. Widths without a table get null.
 */
#include "rotation/kernels.h"

#include "rotation/quarter_turn.h"

#include <cstring>

namespace tqx::analysis {
namespace {

inline uint8_t* PixelAt(const RotatePlane& plane, int64_t x, int64_t y, int64_t bytes) {
    return plane.base + y * plane.stride + x * bytes;
}

// Source (x, y) goes to (W - 1 - x, H - 1 - y): rows reversed in both ways.
template <int Bytes>
void Half(const RotatePlane& src, const RotatePlane& dst, int32_t srcWidth, int32_t srcHeight,
          const RotateRect& tile) {
    for (int32_t y = tile.top; y < tile.bottom; ++y) {
        const uint8_t* in = PixelAt(src, tile.left, y, Bytes);
        // Each source row starts at the tile's left edge and lands at the mirrored column, then
        // walks leftwards. For example, W=10 and tile.left=2 start at destination column 7, then
        // 6.
        uint8_t* out = PixelAt(dst, int64_t{srcWidth} - 1 - tile.left, int64_t{srcHeight} - 1 - y, Bytes);
        for (int32_t x = tile.left; x < tile.right; ++x, in += Bytes, out -= Bytes) std::memcpy(out, in, Bytes);
    }
}

// 1-bit pixels, most significant bit first in each byte.
inline bool BitAt(const RotatePlane& plane, int64_t x, int64_t y) {
    return (plane.base[y * plane.stride + (x >> 3)] >> (7 - (x & 7))) & 1;
}

inline void PutBit(const RotatePlane& plane, int64_t x, int64_t y, bool on) {
    uint8_t& byte = plane.base[y * plane.stride + (x >> 3)];
    // Only the one bit is set or cleared; the other seven pixels sharing the byte keep their
    // values.
    const uint8_t bit = static_cast<uint8_t>(0x80u >> (x & 7));
    byte = on ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
}

template <typename Map>
void MoveBits(const RotatePlane& src, const RotatePlane& dst, const RotateRect& tile, Map map) {
    for (int32_t y = tile.top; y < tile.bottom; ++y) {
        for (int32_t x = tile.left; x < tile.right; ++x) {
            int64_t dx = 0;
            int64_t dy = 0;
            map(x, y, dx, dy);
            PutBit(dst, dx, dy, BitAt(src, x, y));
        }
    }
}

void ClockwiseBits(const RotatePlane& src, const RotatePlane& dst, int32_t, int32_t h, const RotateRect& tile) {
    MoveBits(src, dst, tile, [h](int64_t x, int64_t y, int64_t& dx, int64_t& dy) {
        // For example, with h=4, source (x=1, y=0) goes to destination (3, 1).
        dx = h - 1 - y;
        dy = x;
    });
}

void CounterClockwiseBits(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t,
                          const RotateRect& tile) {
    MoveBits(src, dst, tile, [w](int64_t x, int64_t y, int64_t& dx, int64_t& dy) {
        dx = y;
        dy = w - 1 - x;
    });
}

void HalfBits(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h, const RotateRect& tile) {
    MoveBits(src, dst, tile, [w, h](int64_t x, int64_t y, int64_t& dx, int64_t& dy) {
        dx = w - 1 - x;
        dy = h - 1 - y;
    });
}

template <int Bytes>
constexpr RightAngleKernels kWholeBytes{QuarterTurn<Bytes, true>, QuarterTurn<Bytes, false>, Half<Bytes>};
constexpr RightAngleKernels kBits{ClockwiseBits, CounterClockwiseBits, HalfBits};

}  // namespace

// The tables have static storage, so a returned pointer stays valid for the program's run.
const RightAngleKernels* RightAngleKernelsFor(int32_t bitsPerPlane) {
    switch (bitsPerPlane) {
    case 1: return &kBits;
    case 8: return &kWholeBytes<1>;
    case 16: return &kWholeBytes<2>;
    case 24: return &kWholeBytes<3>;
    case 32: return &kWholeBytes<4>;
    case 48: return &kWholeBytes<6>;
    default: return nullptr;
    }
}

}  // namespace tqx::analysis
