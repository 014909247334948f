#include "analysis/rotate_kernels.h"

#include <algorithm>
#include <cstring>

namespace tqx {
namespace {

// Quarter turns are cache-blocked twice: blocks of kOuterBlock pixels bound
// the pages and lines in use at once, and inside them squares of kMicro
// pixels are transposed through a local buffer so that every source and
// destination row segment is moved as one contiguous copy.
constexpr int32_t kOuterBlock = 256;
constexpr int32_t kMicro = 32;

// Inside the local buffer pixels of 3 and 6 bytes are moved as 4 and 8
// bytes; the extra bytes land where the next pixel or the padding goes.
template <int Bytes>
constexpr int kCopyBytes = Bytes == 3 ? 4 : Bytes == 6 ? 8 : Bytes;

inline uint8_t* PixelAt(const RotatePlane& plane, int64_t x, int64_t y, int64_t bytes) {
    return plane.base + y * plane.stride + x * bytes;
}

// Where a quarter turn sends source pixel (x, y) of a W x H plane.
template <bool Clockwise>
inline void QuarterTarget(int64_t w, int64_t h, int64_t x, int64_t y, int64_t& dx, int64_t& dy) {
    dx = Clockwise ? h - 1 - y : y;
    dy = Clockwise ? x : w - 1 - x;
}

// One kMicro x kMicro square with its top-left source pixel at (xb, yb).
template <int Bytes, bool Clockwise>
void TurnSquare(const RotatePlane& src, const RotatePlane& dst, int64_t w, int64_t h, int32_t xb, int32_t yb) {
    constexpr int kPad = kCopyBytes<Bytes> - Bytes;
    constexpr int kRow = kMicro * Bytes;
    uint8_t turned[kMicro][kRow + kPad];
    uint8_t line[kRow + kPad] = {};
    // Destination position n within a turned row takes source row j; the
    // rows are read in the order that fills each turned row forwards.
    for (int n = 0; n < kMicro; ++n) {
        const int j = Clockwise ? kMicro - 1 - n : n;
        std::memcpy(line, PixelAt(src, xb, yb + j, Bytes), kRow);
        for (int i = 0; i < kMicro; ++i) std::memcpy(&turned[i][n * Bytes], line + i * Bytes, kCopyBytes<Bytes>);
    }
    for (int i = 0; i < kMicro; ++i) {
        int64_t dx = 0, dy = 0;
        QuarterTarget<Clockwise>(w, h, int64_t{xb} + i, Clockwise ? yb + kMicro - 1 : yb, dx, dy);
        std::memcpy(PixelAt(dst, dx, dy, Bytes), turned[i], kRow);
    }
}

template <int Bytes, bool Clockwise>
void TurnPixels(const RotatePlane& src, const RotatePlane& dst, int64_t w, int64_t h, const RotateRect& r) {
    for (int32_t y = r.top; y < r.bottom; ++y) {
        for (int32_t x = r.left; x < r.right; ++x) {
            int64_t dx = 0, dy = 0;
            QuarterTarget<Clockwise>(w, h, x, y, dx, dy);
            std::memcpy(PixelAt(dst, dx, dy, Bytes), PixelAt(src, x, y, Bytes), Bytes);
        }
    }
}

template <int Bytes, bool Clockwise>
void TurnBlock(const RotatePlane& src, const RotatePlane& dst, int64_t w, int64_t h, const RotateRect& block) {
    const int32_t squareRight = block.left + (block.right - block.left) / kMicro * kMicro;
    const int32_t squareBottom = block.top + (block.bottom - block.top) / kMicro * kMicro;
    for (int32_t yb = block.top; yb < squareBottom; yb += kMicro)
        for (int32_t xb = block.left; xb < squareRight; xb += kMicro)
            TurnSquare<Bytes, Clockwise>(src, dst, w, h, xb, yb);
    TurnPixels<Bytes, Clockwise>(src, dst, w, h, {squareRight, block.top, block.right, block.bottom});
    TurnPixels<Bytes, Clockwise>(src, dst, w, h, {block.left, squareBottom, squareRight, block.bottom});
}

template <int Bytes, bool Clockwise>
void QuarterTurn(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h, const RotateRect& tile) {
    for (int32_t y0 = tile.top; y0 < tile.bottom; y0 += kOuterBlock) {
        const int32_t y1 = std::min(y0 + kOuterBlock, tile.bottom);
        for (int32_t x0 = tile.left; x0 < tile.right; x0 += kOuterBlock)
            TurnBlock<Bytes, Clockwise>(src, dst, w, h, {x0, y0, std::min(x0 + kOuterBlock, tile.right), y1});
    }
}

// Each destination row is one source column read from the bottom upwards:
// source (x, y) goes to (H - 1 - y, x).
template <int Bytes>
void Clockwise(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h, const RotateRect& tile) {
    QuarterTurn<Bytes, true>(src, dst, w, h, tile);
}

// Source (x, y) goes to (y, W - 1 - x).
template <int Bytes>
void CounterClockwise(const RotatePlane& src, const RotatePlane& dst, int32_t w, int32_t h,
                      const RotateRect& tile) {
    QuarterTurn<Bytes, false>(src, dst, w, h, tile);
}

// Source (x, y) goes to (W - 1 - x, H - 1 - y): rows reversed in both ways.
template <int Bytes>
void Half(const RotatePlane& src, const RotatePlane& dst, int32_t srcWidth, int32_t srcHeight,
          const RotateRect& tile) {
    for (int32_t y = tile.top; y < tile.bottom; ++y) {
        const uint8_t* in = PixelAt(src, tile.left, y, Bytes);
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
constexpr RightAngleKernels kWholeBytes{Clockwise<Bytes>, CounterClockwise<Bytes>, Half<Bytes>};
constexpr RightAngleKernels kBits{ClockwiseBits, CounterClockwiseBits, HalfBits};

}  // namespace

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

}  // namespace tqx
