// The shared imaging library: the image descriptor, per-channel tone tables
// built from tone-curve control points, their application to images of many
// depths and layouts, and the saturation adjustment.
//
// Plain structures and free functions. Every operation returns 1 on success
// and 0 on failure or for an unsupported combination; callers own all buffers.
#pragma once

#include <cstdint>

namespace imaging {

// Channel arrangements of ImageDesc::layout.
enum Layout : int16_t {
    kLayoutPlanar = 0,      // 24 bits: three 8-bit planes
    kLayoutInterleaved = 1, // three interleaved channels
    kLayoutPadded = 2,      // 24 bits: zero byte, then three channels
    kLayoutFour = 7,        // four interleaved channels
    kLayoutFirstOnly = 8,   // three channels, only the first is mapped
};

// An image or the buffer that receives one. Samples over 8 bits are 16-bit
// little-endian words, right-aligned. A negative stride in a destination asks
// the library to fill in width, height and stride; its low 31 bits hold the
// row alignment (1, 2 or 4).
struct ImageDesc {
    int16_t bitsPerPixel;
    int16_t layout;
    int32_t stride;
    int32_t width;
    int32_t height;
    uint8_t* plane0;
    uint8_t* plane1;
    uint8_t* plane2;
};

// Left, top, right, bottom; right and bottom exclusive.
struct Rect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// Per-channel lookup tables indexed by the input sample. entries is
// 2^(input bits): 256, 1024, 4096, 16384 or 65536. bytesPerEntry is 1 for
// 8-bit outputs, 2 for 16-bit outputs. The fourth table serves layout 7 only.
struct ToneTableSet {
    int32_t entries;
    int16_t bytesPerEntry;
    void* table[4];
};

// One control point of a tone curve on a 0..65535 scale: output, then input.
struct CurvePoint {
    uint16_t output;
    uint16_t input;
};

inline constexpr int kMaxCurvePoints = 32;

// Channel mask bits of BuildToneTables.
inline constexpr uint16_t kTable1 = 0x1;
inline constexpr uint16_t kTable2 = 0x2;
inline constexpr uint16_t kTable3 = 0x4;
inline constexpr uint16_t kTable4 = 0x8;

// Mode 1: natural cubic spline; any other mode: linear interpolation.
inline constexpr int16_t kModeSpline = 1;

// Bytes per row for a depth, an alignment (1, 2 or 4) and a width. Unknown
// depths give 0.
int32_t RowBytes(int32_t bitsPerPixel, int32_t alignment, int32_t width);

// Bytes per row of a descriptor, with the layout's depth adjustments
// (48/layout 7 as 64, 24/layout 0 as 8, 24/layout 2 as 32).
int32_t RowBytesFor(const ImageDesc& desc, int32_t alignment, int32_t width);

int16_t BuildToneTables(int16_t mode, uint16_t mask, const CurvePoint* curve1, const CurvePoint* curve2,
                        const CurvePoint* curve3, const CurvePoint* curve4, ToneTableSet* tables);

int16_t BuildToneTablesRGB(int16_t mode, uint16_t mask, const CurvePoint* curve1, const CurvePoint* curve2,
                           const CurvePoint* curve3, ToneTableSet* tables);

// Rectangles may be null (the whole image). src and dst may be the same
// descriptor (in place).
int16_t ApplyToneTables(const ImageDesc* src, ImageDesc* dst, const Rect* srcRect, const Rect* dstRect,
                        const ToneTableSet* tables);

// amount in units of 1/300: -10 desaturates slightly.
int16_t AdjustSaturation(const ImageDesc* src, ImageDesc* dst, const Rect* srcRect, const Rect* dstRect,
                         int16_t amount);

}  // namespace imaging
