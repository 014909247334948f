/*
 * Maps a bits-per-pixel and layout pair to the plane count and per-plane pixel width that the
 * rotation kernels move, and refuses any pair not listed.
 */
#include "rotation/format.h"

namespace tqx::analysis {

bool ResolvePixelFormat(int16_t bitsPerPixel, int16_t layout, RotatePixelFormat& format) {
    format = {};
    switch (bitsPerPixel) {
    case 1:
        format = {1, 1};
        return true;
    case 8:
        format = {1, 8};
        return true;
    case 10:
    case 12:
    case 16:
        format = {1, 16};
        return true;
    case 24:
        // Layout 0 is three 8-bit planes, and layouts 2, 3, 5 and 6 store each pixel in 32 bits.
        // Any other layout leaves planes at 0 from the clear above, so the function returns false.
        if (layout == 0) format = {3, 8};
        else if (layout == 1 || layout == 4) format = {1, 24};
        else if (layout == 2 || layout == 3 || layout == 5 || layout == 6) format = {1, 32};
        return format.planes != 0;
    case 30:
    case 36:
    case 48:
        if (layout == 0 || layout == 1) format = {1, 48};
        return format.planes != 0;
    case 32:
        if (layout == 0 || layout == 1) format = {1, 32};
        return format.planes != 0;
    default:
        return false;
    }
}

}  // namespace tqx::analysis
