#include "imaging.h"

namespace imaging {

int32_t RowBytes(int32_t bitsPerPixel, int32_t alignment, int32_t width) {
    int64_t w = width;
    int64_t raw = 0;
    switch (bitsPerPixel) {
        case 1: raw = (w + 7) / 8; break;
        case 4: raw = (w + 1) / 2; break;
        case 8: raw = w; break;
        case 10: case 12: case 14: case 16: raw = 2 * w; break;
        case 24: raw = 3 * w; break;
        case 32: raw = 4 * w; break;
        case 30: case 36: case 42: case 48: raw = 6 * w; break;
        case 40: case 56: case 64: raw = 8 * w; break;
        default: return 0;
    }
    if (alignment == 2) raw = (raw + 1) & ~int64_t{1};
    else if (alignment == 4) raw = (raw + 3) & ~int64_t{3};
    return static_cast<int32_t>(raw);
}

int32_t RowBytesFor(const ImageDesc& desc, int32_t alignment, int32_t width) {
    int32_t bits = desc.bitsPerPixel;
    if (bits == 48 && desc.layout == kLayoutFour) bits = 64;
    else if (bits == 24 && desc.layout == kLayoutPlanar) bits = 8;
    else if (bits == 24 && desc.layout == kLayoutPadded) bits = 32;
    return RowBytes(bits, alignment, width);
}

}  // namespace imaging
