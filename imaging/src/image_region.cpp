/*
 * Validates a source and a destination descriptor against their rectangles and produces the Region
 * that a row loop walks. A negative destination stride is resolved into a concrete size and stride
 * before any check. Row offsets come from RowBytes64 applied to StoredBitsPerPixel, so planar and
 * padded layouts use their stored depth.
 */
#include "image_region.h"

#include "row_bytes_internal.h"

namespace imaging::detail {

namespace {

// The completion flag is the sign bit; the alignment sits in the low 31
// bits. Callers also write the alignment as a plain negative number (-4 for
// four-byte rows), which is honoured too.
int32_t CompletionAlignment(int32_t stride) {
    // For example, 0x80000004 keeps 4 from its low bits. Plain -4 leaves 0x7FFFFFFC, which is no
    // alignment, so the negation below yields 4 instead. Anything else falls back to byte
    // alignment.
    int32_t low = stride & 0x7FFFFFFF;
    if (low == 1 || low == 2 || low == 4) return low;
    // Widened so that negating INT32_MIN cannot overflow; that value gives 2^31 and falls through
    // to 1.
    int64_t magnitude = -static_cast<int64_t>(stride);
    if (magnitude == 1 || magnitude == 2 || magnitude == 4) return static_cast<int32_t>(magnitude);
    return 1;
}

bool IsPlanar(const ImageDesc& d) { return d.bitsPerPixel == 24 && d.layout == kLayoutPlanar; }

int PlaneCount(const ImageDesc& d) { return IsPlanar(d) ? 3 : 1; }

bool PlanesPresent(const ImageDesc& d) {
    if (d.plane0 == nullptr) return false;
    return !IsPlanar(d) || (d.plane1 != nullptr && d.plane2 != nullptr);
}

int64_t PackedRowBytes(const ImageDesc& d, int64_t width) {
    return RowBytes64(StoredBitsPerPixel(d.bitsPerPixel, d.layout), 1, width);
}

// An image whose rows hold its width and do not overlap.
bool WellFormed(const ImageDesc& d) {
    if (d.width < 0 || d.height < 0 || d.stride < 0 || !PlanesPresent(d)) return false;
    // An unknown depth has zero row bytes and is refused here.
    if (PackedRowBytes(d, 1) == 0) return false;
    return d.stride >= PackedRowBytes(d, d.width);
}

bool RectInside(const Rect& r, int32_t width, int32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= width &&
           r.bottom <= height;
}

void FirstPixels(const ImageDesc& d, int32_t left, int32_t top, uint8_t* out[3]) {
    // A planar image stores one 8-bit plane per channel, so the same byte offset applies to all
    // three planes.
    int64_t offset = static_cast<int64_t>(top) * d.stride + PackedRowBytes(d, left);
    uint8_t* planes[3] = {d.plane0, d.plane1, d.plane2};
    for (int p = 0; p < 3; ++p) out[p] = p < PlaneCount(d) ? planes[p] + offset : nullptr;
}

}  // namespace

bool ResolveRegion(const ImageDesc& src, const ImageDesc& dst, const Rect* srcRect, const Rect* dstRect,
                   ImageDesc* completed, Region* region) {
    if (!WellFormed(src)) return false;
    Rect from = srcRect ? *srcRect : Rect{0, 0, src.width, src.height};
    if (!RectInside(from, src.width, src.height)) return false;
    int32_t width = from.right - from.left;
    int32_t height = from.bottom - from.top;

    ImageDesc to = dst;
    // The destination takes the size of the source rectangle, and its stride is computed with the
    // requested alignment.
    if (to.stride < 0) {
        to.width = width;
        to.height = height;
        int64_t stride = RowBytes64(StoredBitsPerPixel(to.bitsPerPixel, to.layout),
                                    CompletionAlignment(dst.stride), width);
        if (stride > INT32_MAX) return false;
        to.stride = static_cast<int32_t>(stride);
    }
    if (!WellFormed(to)) return false;
    Rect at = dstRect ? *dstRect : Rect{0, 0, to.width, to.height};
    if (at.left < 0 || at.top < 0 || at.left > at.right || at.top > at.bottom) return false;
    // Only dstRect's corner places the copy, and the source rectangle sets the extent. The 64-bit
    // sum keeps left + width from overflowing.
    if (static_cast<int64_t>(at.left) + width > to.width) return false;
    if (static_cast<int64_t>(at.top) + height > to.height) return false;

    region->width = width;
    region->height = height;
    region->srcStride = src.stride;
    region->dstStride = to.stride;
    uint8_t* srcFirst[3];
    FirstPixels(src, from.left, from.top, srcFirst);
    for (int p = 0; p < 3; ++p) region->src[p] = srcFirst[p];
    FirstPixels(to, at.left, at.top, region->dst);
    *completed = to;
    return true;
}

}  // namespace imaging::detail
