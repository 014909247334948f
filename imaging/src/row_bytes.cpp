/*
 * Computes the bytes in an image row from a depth, an alignment and a width. The 64-bit form
 * serves internal address arithmetic, and the public 32-bit forms refuse lengths that do not fit.
 */
#include "imaging.h"
#include "row_bytes_internal.h"

#include <limits>

namespace imaging {

namespace detail {

int64_t RowBytes64(int32_t bitsPerPixel, int32_t alignment, int64_t width) {
    if (width < 0) return 0;
    int64_t raw = 0;
    switch (bitsPerPixel) {
        // Partial bytes round up: 9 one-bit pixels take 2 bytes, and 3 four-bit pixels take 2.
        case 1: raw = (width + 7) / 8; break;
        case 4: raw = (width + 1) / 2; break;
        case 8: raw = width; break;
        case 10: case 12: case 14: case 16: raw = 2 * width; break;
        case 24: raw = 3 * width; break;
        case 32: raw = 4 * width; break;
        // Three 16-bit words per pixel; the next case uses four.
        case 30: case 36: case 42: case 48: raw = 6 * width; break;
        case 40: case 56: case 64: raw = 8 * width; break;
        // An unknown depth gives 0.
        default: return 0;
    }
    // Only alignments of 2 and 4 round up: 5 pixels at 24 bits are 15 bytes, which becomes 16 at
    // alignment 4. Any other alignment leaves the row unpadded.
    if (alignment == 2) raw = (raw + 1) & ~int64_t{1};
    else if (alignment == 4) raw = (raw + 3) & ~int64_t{3};
    return raw;
}

int32_t StoredBitsPerPixel(int32_t bitsPerPixel, int32_t layout) {
    if (bitsPerPixel == 48 && layout == kLayoutFour) return 64;
    if (bitsPerPixel == 24 && layout == kLayoutPlanar) return 8;
    if (bitsPerPixel == 24 && layout == kLayoutPadded) return 32;
    return bitsPerPixel;
}

}  // namespace detail

// A row too long for the 32-bit result is reported as 0, like an unknown
// depth, rather than as a wrapped length that would undersize a buffer.
int32_t RowBytes(int32_t bitsPerPixel, int32_t alignment, int32_t width) {
    int64_t bytes = detail::RowBytes64(bitsPerPixel, alignment, width);
    if (bytes > std::numeric_limits<int32_t>::max()) return 0;
    return static_cast<int32_t>(bytes);
}

int32_t RowBytesFor(const ImageDesc& desc, int32_t alignment, int32_t width) {
    return RowBytes(detail::StoredBitsPerPixel(desc.bitsPerPixel, desc.layout), alignment, width);
}

}  // namespace imaging
